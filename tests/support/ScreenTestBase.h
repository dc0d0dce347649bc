#pragma once

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"
#include "support/ArtifactsDir.h"
#include "support/ServerAddress.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The first visible label in the tree showing exactly this text.
inline ui::Label* findLabel(ui::View& view, const std::string& text)
{
    if (view.isHidden()) return nullptr;
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && label->text() == text) return label;
    for (auto& sub : view.subviews()) {
        if (auto* found = findLabel(*sub, text)) return found;
    }
    return nullptr;
}

// Every text shown by a label in the tree, in drawing order.
inline void collectTexts(const ui::View& view, std::vector<std::string>& texts)
{
    if (view.isHidden()) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) {
        texts.push_back(label->text());
    }
    for (auto& sub : view.subviews()) collectTexts(*sub, texts);
}

// What the screen fixtures share: the local content server and a headless window with a
// navigation stack, in an environment of their own on the manual clock, touched and read as a
// person's finger and eyes would. Each fixture makes the stack and says what keeps its screens
// busy.
class ScreenTestBase : public UiTestFixture {
protected:
    // Bound for waits on real I/O (requests to the local content server).
    static constexpr double kSettleTimeout = 10.0;
    static constexpr int kSettleRounds = 200;

    // Lets the main queue, the global queue and whatever `busy` counts run to their end (real
    // I/O, bounded).
    static void settleWhile(const std::function<bool()>& busy)
    {
        for (int round = 0; round < kSettleRounds; ++round) {
            ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !busy(); }, kSettleTimeout));
            foundation::GlobalQueue::shared().waitIdle();
            bool ran = foundation::RunLoop::main().runPending();
            if (!ran && !busy()) return;
        }
        FAIL() << "the screens kept working";
    }

    void finishTransition() { advance(ui::NavigationController::kTransitionDuration + 0.01); }

    ui::ViewController* top() const { return navigation->topViewController(); }

    ui::TouchSimulator finger() { return ui::TouchSimulator(*window); }

    // Taps the middle of a view, through the window's hit-testing.
    void tapView(const ui::View& view)
    {
        ui::Rect bounds = view.bounds();
        finger().tap(view.convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
    }

    // Taps the label showing this text; false when no label shows it.
    bool tapText(const std::string& text)
    {
        auto* label = findLabel(*window, text);
        if (!label) return false;
        tapView(*label);
        return true;
    }

    bool showsText(const std::string& text) const { return findLabel(*window, text) != nullptr; }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        collectTexts(*window, all);
        return all;
    }

    // Keeps a picture of the window for a person to look at, and returns it for the checks.
    std::shared_ptr<ui::Image> snapshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto image = render::HeadlessHost::renderImage(*window);
        std::filesystem::path dir = artifactsDir();
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(image && render::ImageSurface::writePng(*image, dir / name, &error)) << error;
        return image;
    }

    // The content server on a loopback port with the app pointed at it, the progress indicator
    // presenting the data layer's messages (as the app's start-up sets it), the painter as the
    // snapshot provider, and a window.
    void openServerAndWindow()
    {
        ASSERT_TRUE(server.start());
        pointAtServer(server.baseURL());
        kit::StatusPresenter::setShared(kit::ProgressHUD::shared());
        render::HeadlessHost::installSnapshotProvider();
        window = std::make_shared<ui::Window>();
    }

    // Lets the window go with its screens, then the server.
    void closeWindowAndServer()
    {
        if (window) window->setRootViewController(nullptr);
        window.reset();
        server.stop();
    }

    contentserver::ContentServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
};

} // namespace testsupport
