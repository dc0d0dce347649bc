/*
 * Keeps the shared presenter in the current foundation::Environment, so shared() answers whatever
 * was last set there.
 */
#include "platform/kit/StatusPresenter.h"

#include "platform/foundation/Environment.h"

namespace kit {

std::shared_ptr<StatusPresenter> StatusPresenter::shared()
{
    return foundation::Environment::current().existing<StatusPresenter>();
}

void StatusPresenter::setShared(std::shared_ptr<StatusPresenter> presenter)
{
    foundation::Environment::current().set<StatusPresenter>(std::move(presenter));
}

} // namespace kit
