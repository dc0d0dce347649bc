#pragma once

#include "support/ArtifactsDir.h"
#include "app/AppDelegate.h"
#include "app/LKTabBarController.h"
#include "data/LKImageURLCache.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/net/URLCache.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace apptest {

// Keeps a picture a test made, for a person to look at.
inline void keepArtifact(const ui::Image& image, const std::string& name)
{
    std::filesystem::path dir = testsupport::artifactsDir();
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(render::ImageSurface::writePng(image, dir / name, &error)) << error;
}

// Every app test runs in an environment of its own (a fresh home, the manual clock, the phone's
// default screen, no server), with the painter installed as the snapshot provider.
class AppTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override { render::HeadlessHost::installSnapshotProvider(); }
    void TearDown() override
    {
        if (auto* window = currentWindow()) window->setRootViewController(nullptr);
    }

    // Starts the application as the process entry does, and shows the window's first frame as its
    // host does once the window is open; returns its delegate.
    std::shared_ptr<AppDelegate> launch()
    {
        auto delegate = launchBeforeTheWindowOpens();
        presentFrame();
        return delegate;
    }

    // The launch alone: the window's host has not shown a frame yet.
    std::shared_ptr<AppDelegate> launchBeforeTheWindowOpens()
    {
        auto delegate = std::make_shared<AppDelegate>();
        EXPECT_TRUE(ui::Application::shared().launch(delegate));
        // What the launch posted (the first layout pass) runs, as the host's first turn would.
        foundation::RunLoop::main().runPending();
        return delegate;
    }

    // Draws the window's next frame and puts it on the screen, as the window host does.
    std::shared_ptr<ui::Image> presentFrame()
    {
        auto* window = currentWindow();
        if (!window) return nullptr;
        window->layoutIfNeeded();
        auto frame = render::ImageSurface::toImage(m_frames.render(*window, render::HeadlessHost::kDefaultScale),
                                                   render::HeadlessHost::kDefaultScale);
        window->didPresentFrame();
        return frame;
    }

    static ui::Window* currentWindow()
    {
        auto* delegate = AppDelegate::shared();
        return delegate && delegate->window() ? delegate->window().get() : nullptr;
    }

    static LKTabBarController* tabBar()
    {
        auto* window = currentWindow();
        return window ? dynamic_cast<LKTabBarController*>(window->rootViewController().get()) : nullptr;
    }

    // A person's finger on the app's window.
    static ui::TouchSimulator finger() { return ui::TouchSimulator(*currentWindow()); }

private:
    render::FrameRenderer m_frames;
};

} // namespace apptest
