#pragma once

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <string>

namespace foundation {
class Environment;
}

namespace ui {

enum class StatusBarStyle { Default, LightContent };

// The one application object: its delegate (reachable from anywhere), the status bar, the
// simulated device orientation and memory warnings.
class Application : public Responder {
public:
    static constexpr double kRotationDuration = 0.3;

    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }
    ApplicationDelegate* delegate() const { return m_delegate.get(); }
    template <class T> T* delegateAs() const { return dynamic_cast<T*>(m_delegate.get()); }

    // Sets the delegate and runs its launch and become-active calls; returns the launch answer.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const ApplicationDelegate::LaunchOptions& options = {});
    // An open-URL request from another application; answers the delegate's answer.
    bool openURL(const std::string& url, const std::string& sourceApplication = {});
    void enterBackground();
    void enterForeground();
    void terminate();
    void sendMemoryWarning();

    // ---- Status bar.
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style) { m_statusBarStyle = style; }

    // ---- Orientation. The device can be turned (tests, the window host); the interface
    // follows when the delegate's mask allows it, and turns back to portrait when the mask
    // no longer allows the current orientation.
    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    InterfaceOrientation deviceOrientation() const { return m_deviceOrientation; }
    unsigned supportedInterfaceOrientations() const;
    void setDeviceOrientation(InterfaceOrientation orientation);
    // Re-reads the supported mask and rotates if the interface must follow.
    void attemptRotationToDeviceOrientation();

    // Back to a fresh state (tests): no delegate, portrait, status bar shown.
    void reset();

private:
    friend class foundation::Environment; // the one maker of the shared Application
    Application() = default;
    void rotateInterface(InterfaceOrientation orientation);

    std::shared_ptr<ApplicationDelegate> m_delegate;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    InterfaceOrientation m_orientation = InterfaceOrientation::Portrait;
    InterfaceOrientation m_deviceOrientation = InterfaceOrientation::Portrait;
};

} // namespace ui
