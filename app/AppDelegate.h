#pragma once

#include "frame/LKRotationSwitch.h"
#include "platform/ui/ApplicationDelegate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Window;
}

// The application's delegate: runs start-up (the first-launch guide or the launch screen, the
// process-wide URL cache, the social kit's registration), hands URLs that other applications
// open us with to the social kit, and answers which orientations are allowed.
class AppDelegate : public ui::ApplicationDelegate, public LKRotationSwitch {
public:
    using OpenURLOptions = std::map<std::string, std::string>;

    static constexpr const char* kFirstLoadingKey = "FirstLoading";
    static constexpr const char* kDefaultShareTitle = "麓岩漫画";
    // The name the social kit's consent panel gives for the application asking.
    static constexpr const char* kApplicationName = "麓岩漫画";

    // The running application's delegate, or null before launch.
    static AppDelegate* shared();
    // Starts drawing the pictures of the screen that start-up will show (the launch image, or the
    // guide's pages) on the global queue, so that the launch finds them drawn. The program calls
    // it while it connects to the display.
    static void prepareFirstScreen();

    bool didFinishLaunching(ui::Application& application, const LaunchOptions& options) override;
    // The three open-URL entries each answer exactly what the social kit's handler answers.
    bool openURL(ui::Application& application, const std::string& url) override;
    bool openURL(ui::Application& application, const std::string& url, const std::string& sourceApplication) override;
    bool openURL(ui::Application& application, const std::string& url, const OpenURLOptions& options);
    void didBecomeActive(ui::Application& application) override;
    // Portrait only, or all four orientations while a video player allows rotation.
    unsigned supportedInterfaceOrientations(ui::Application& application, ui::Window* window) override;

    const std::shared_ptr<ui::Window>& window() const { return m_window; }
    void setWindow(std::shared_ptr<ui::Window> window) { m_window = std::move(window); }
    bool allowRotation() const override { return m_allowRotation; }
    void setAllowRotation(bool allow) override { m_allowRotation = allow; }

    // Makes a new tab bar the window's root and shows the window: how the guide and the launch
    // screen both end.
    void installTabBar();

private:
    static void configureNetwork();
    void registerSocialKit();
    static void removeStaleTemporaryFiles();

    std::shared_ptr<ui::Window> m_window;
    bool m_allowRotation = false;
};
