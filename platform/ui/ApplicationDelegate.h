#pragma once

#include "platform/ui/Orientation.h"

#include <map>
#include <string>

namespace ui {

class Application;
class Window;

// What the application asks of the app: launch, URLs from other applications, state
// changes and the orientations it allows.
class ApplicationDelegate {
public:
    using LaunchOptions = std::map<std::string, std::string>;

    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) { return true; }
    virtual bool openURL(Application&, const std::string& /*url*/) { return false; }
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/)
    {
        return false;
    }
    virtual void didBecomeActive(Application&) {}
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual unsigned supportedInterfaceOrientations(Application&, Window*) { return InterfaceOrientationMaskPortrait; }
};

} // namespace ui
