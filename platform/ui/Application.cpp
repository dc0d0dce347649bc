/*
 * Forwards app lifecycle events to the delegate in a fixed order and manages interface
 * orientation. attemptRotationToDeviceOrientation picks a target from the device orientation and
 * the delegate's mask. rotateInterface swaps the screen size and then tells every window's root
 * controller in three passes: will-rotate, layout, then did-rotate.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/Environment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <utility>

namespace ui {

Application& Application::shared()
{
    // Dereferences the service directly, so an Application must already be registered in the
    // current environment.
    return *foundation::Environment::current().service<Application>();
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const ApplicationDelegate::LaunchOptions& options)
{
    m_delegate = std::move(delegate);
    // Without a delegate, launch fails and the later lifecycle calls do nothing.
    if (!m_delegate) return false;
    bool answer = m_delegate->didFinishLaunching(*this, options);
    // didBecomeActive runs even when didFinishLaunching returned false.
    m_delegate->didBecomeActive(*this);
    return answer;
}

bool Application::openURL(const std::string& url, const std::string& sourceApplication)
{
    if (!m_delegate) return false;
    // A non-empty source application selects the three-argument delegate call.
    if (!sourceApplication.empty()) return m_delegate->openURL(*this, url, sourceApplication);
    return m_delegate->openURL(*this, url);
}

void Application::enterBackground()
{
    if (!m_delegate) return;
    m_delegate->willResignActive(*this);
    m_delegate->didEnterBackground(*this);
}

void Application::enterForeground()
{
    if (!m_delegate) return;
    m_delegate->willEnterForeground(*this);
    m_delegate->didBecomeActive(*this);
}

void Application::terminate()
{
    if (m_delegate) m_delegate->willTerminate(*this);
}

void Application::sendMemoryWarning()
{
    for (Window* window : Window::allWindows()) {
        if (auto& root = window->rootViewController()) root->didReceiveMemoryWarning();
    }
}

void Application::setStatusBarHidden(bool hidden, bool)
{
    m_statusBarHidden = hidden;
}

unsigned Application::supportedInterfaceOrientations() const
{
    Window* window = Window::keyWindow();
    // The const_cast is there because the delegate takes a non-const Application. With no
    // delegate, only portrait is allowed.
    if (m_delegate) return m_delegate->supportedInterfaceOrientations(const_cast<Application&>(*this), window);
    return InterfaceOrientationMaskPortrait;
}

void Application::setDeviceOrientation(InterfaceOrientation orientation)
{
    m_deviceOrientation = orientation;
    attemptRotationToDeviceOrientation();
}

void Application::attemptRotationToDeviceOrientation()
{
    unsigned mask = supportedInterfaceOrientations();
    InterfaceOrientation target = m_orientation;
    // Example: with a portrait-only mask, turning the device to landscape fails the first test,
    // and portrait is still allowed, so nothing rotates.
    if (m_deviceOrientation != InterfaceOrientation::Unknown && (mask & orientationMaskFor(m_deviceOrientation))) {
        target = m_deviceOrientation;
    } else if (!(mask & orientationMaskFor(m_orientation))) {
        // The current orientation is no longer allowed: back to portrait.
        target = InterfaceOrientation::Portrait;
    }
    if (target != m_orientation) rotateInterface(target);
}

void Application::rotateInterface(InterfaceOrientation orientation)
{
    InterfaceOrientation from = m_orientation;
    Size size = Screen::main().size();
    // Size swaps only between portrait and landscape: 375 x 667 becomes 667 x 375, while one
    // landscape to the other keeps it.
    bool swap = isLandscape(orientation) != isLandscape(from);
    if (swap) size = {size.height, size.width};
    // The screen takes its new bounds first, so that a screen reading the width in its
    // before-rotation call lays out for the orientation it is turning to.
    Screen::main().setSize(size);
    m_orientation = orientation;
    // The window list is copied once so that all three passes visit the same windows.
    auto windows = Window::allWindows();
    for (Window* window : windows) {
        if (auto root = window->rootViewController()) root->dispatchWillRotate(orientation, kRotationDuration);
    }
    for (Window* window : windows) {
        if (swap) window->setFrame(Screen::main().bounds());
        window->layoutIfNeeded();
    }
    for (Window* window : windows) {
        if (auto root = window->rootViewController()) root->dispatchDidRotate(from);
    }
}

void Application::reset()
{
    m_delegate.reset();
    m_statusBarHidden = false;
    m_statusBarStyle = StatusBarStyle::Default;
    // Restores the portrait screen size before clearing the orientation, since nothing else swaps
    // it back.
    if (isLandscape(m_orientation)) Screen::main().setSize({Screen::main().size().height, Screen::main().size().width});
    m_orientation = InterfaceOrientation::Portrait;
    m_deviceOrientation = InterfaceOrientation::Portrait;
}

} // namespace ui
