#pragma once

#include "platform/kit/StatusPresenter.h"

#include <mutex>
#include <string>
#include <vector>

namespace testdatanet {

// Stands in for the progress indicator and keeps what it was asked to do, in order.
class RecordingPresenter : public kit::StatusPresenter {
public:
    void showInfo(const std::string& text) override { record("info:" + text); }
    void showError(const std::string& text) override { record("error:" + text); }
    void showStatus(const std::string& text) override { record("status:" + text); }
    void dismiss() override { record("dismiss"); }

    std::vector<std::string> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    void record(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

} // namespace testdatanet
