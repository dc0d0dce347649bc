#pragma once

#include <memory>
#include <string>

namespace kit {

// What the data layer needs of the progress indicator: show a short message, take it away.
// The indicator keeps a message up for a while by itself; callers that want it gone sooner
// call dismiss() (the request layer does, 2 s after its network messages). The shared
// presenter may be asked from any thread; with none installed, messages go nowhere.
class StatusPresenter {
public:
    virtual ~StatusPresenter() = default;

    virtual void showInfo(const std::string& text) = 0;
    virtual void showError(const std::string& text) = 0;
    // A message that reports something done; presenters without a look of their own for it
    // show it as information.
    virtual void showSuccess(const std::string& text) { showInfo(text); }
    // A spinner with a text, up until dismissed.
    virtual void showStatus(const std::string& text) = 0;
    // Removes whatever is shown at that moment.
    virtual void dismiss() = 0;

    static std::shared_ptr<StatusPresenter> shared();
    static void setShared(std::shared_ptr<StatusPresenter> presenter);
};

} // namespace kit
