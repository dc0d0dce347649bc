#pragma once

#include "platform/foundation/RunLoopMode.h"

#include <functional>
#include <memory>

namespace foundation {

class RunLoop;

// A one-shot or repeating timer on the main run loop. The callback (and whatever it
// captures) is kept alive until the timer is invalidated or, for a one-shot, has fired.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // Makes the timer and schedules it on the main run loop.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback,
                                            RunLoopMode mode = RunLoopMode::Default);

    void invalidate();
    bool isValid() const { return m_valid; }
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    RunLoopMode mode() const { return m_mode; }
    double fireDate() const { return m_fireDate; }
    // Moves the next firing to a new time (used by the run loop and by "fire now").
    void setFireDate(double t);

private:
    friend class RunLoop;
    Timer(double interval, bool repeats, Callback callback, RunLoopMode mode);
    void fire();

    double m_interval;
    bool m_repeats;
    Callback m_callback;
    RunLoopMode m_mode;
    double m_fireDate = 0.0;
    bool m_valid = true;
};

} // namespace foundation
