#pragma once

#include "platform/ui/Touch.h"

namespace ui {

// One input event: the touches that changed plus all touches currently down.
class Event {
public:
    Event(double timestamp, TouchSet changed, TouchSet all)
        : m_timestamp(timestamp), m_changed(std::move(changed)), m_all(std::move(all))
    {
    }

    double timestamp() const { return m_timestamp; }
    const TouchSet& changedTouches() const { return m_changed; }
    const TouchSet& allTouches() const { return m_all; }

private:
    double m_timestamp;
    TouchSet m_changed;
    TouchSet m_all;
};

} // namespace ui
