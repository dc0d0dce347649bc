/*
 * Reaches the rotation switch through the running application delegate cast to this interface; a
 * delegate without it makes set do nothing and isAllowed answer false.
 */
#include "frame/LKRotationSwitch.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

void LKRotationSwitch::set(bool allow)
{
    auto* rotation = ui::Application::shared().delegateAs<LKRotationSwitch>();
    if (!rotation) return;
    rotation->setAllowRotation(allow);
    if (!allow) {
        // Posted to the main run loop, not called here.
        foundation::RunLoop::main().post([] { ui::Application::shared().attemptRotationToDeviceOrientation(); });
    }
}

bool LKRotationSwitch::isAllowed()
{
    auto* rotation = ui::Application::shared().delegateAs<LKRotationSwitch>();
    return rotation && rotation->allowRotation();
}
