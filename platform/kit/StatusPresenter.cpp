#include "platform/kit/StatusPresenter.h"

#include <mutex>

namespace kit {

namespace {

std::mutex& presenterMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<StatusPresenter>& sharedPresenter()
{
    static std::shared_ptr<StatusPresenter> presenter;
    return presenter;
}

} // namespace

std::shared_ptr<StatusPresenter> StatusPresenter::shared()
{
    std::lock_guard lock(presenterMutex());
    return sharedPresenter();
}

void StatusPresenter::setShared(std::shared_ptr<StatusPresenter> presenter)
{
    std::shared_ptr<StatusPresenter> previous; // released outside the lock
    std::lock_guard lock(presenterMutex());
    previous = std::move(sharedPresenter());
    sharedPresenter() = std::move(presenter);
}

} // namespace kit
