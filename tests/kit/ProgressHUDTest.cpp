/*
 * Exercises ProgressHUD, an indicator over the key window that shows a spinner or a timed info,
 * success or error message, against the fixture's manual clock. A message hides itself when its
 * own duration runs out, unless a later show replaces it or a dismissal ends it first. A dismissal
 * fades the view out before it leaves the window. The tests step the clock just before and after
 * each deadline, check the view's place among the window's subviews and how it handles touches,
 * and make calls from worker threads that only take effect once the main run loop runs.
 */
#include "KitTestSupport.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/kit/HUDSpinnerView.h"
#include "platform/kit/ProgressHUDView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <string>
#include <thread>

using kit::HUDKind;
using kit::ProgressHUD;

namespace {

class ProgressHUDTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        hud = std::make_shared<ProgressHUD>();
    }
    void TearDown() override
    {
        hud.reset();
        KitTest::TearDown();
    }
    // The caller's way of ending a message early: a delayed main-queue call.
    void dismissAfter(double seconds)
    {
        // The lambda holds its own reference, so the indicator is alive whenever the delayed call
        // runs.
        foundation::RunLoop::main().postDelayed(seconds, [h = hud] { h->dismiss(); });
    }
    std::shared_ptr<ProgressHUD> hud;
};

struct MessageCase {
    const char* name;
    HUDKind kind;
    std::function<void(ProgressHUD&, const std::string&)> show;
};

// Pairs each message method with the kind the indicator should then report, so one loop covers all
// three.
const MessageCase kMessages[] = {
    {"info", HUDKind::Info, [](ProgressHUD& h, const std::string& t) { h.showInfo(t); }},
    {"success", HUDKind::Success, [](ProgressHUD& h, const std::string& t) { h.showSuccess(t); }},
    {"error", HUDKind::Error, [](ProgressHUD& h, const std::string& t) { h.showError(t); }},
};

} // namespace

TEST_F(ProgressHUDTest, AMessageEndsByItselfOnlyAfterFiveSecondsButATwoSecondDismissalEndsItFirst)
{
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE(c.name);
        c.show(*hud, "保存成功");
        EXPECT_TRUE(hud->isVisible());
        EXPECT_EQ(hud->kind(), c.kind);
        EXPECT_EQ(hud->text(), "保存成功");
        // 4.9 s and then 5.1 s bracket the five-second minimum. The second message's dismissal at
        // 2 s is bracketed the same way by 1.9 and 2.1.
        advance(4.9);
        EXPECT_TRUE(hud->isVisible()) << "a message must stay at least 5 s by itself";
        advance(0.2);
        EXPECT_FALSE(hud->isVisible());

        c.show(*hud, "无网络连接，请检查网络");
        dismissAfter(2.0);
        advance(1.9);
        EXPECT_TRUE(hud->isVisible());
        advance(0.2);
        EXPECT_FALSE(hud->isVisible());
        EXPECT_EQ(hud->kind(), HUDKind::None);
        // Lets the second message's own timer and the fade run out before the next case reuses the
        // indicator.
        advance(10);
    }
}

TEST_F(ProgressHUDTest, LongMessagesStayLongerThanShortOnes)
{
    std::string longText(200, 'x');
    EXPECT_EQ(ProgressHUD::messageDuration("保存成功"), ProgressHUD::kMinimumMessageTime);
    EXPECT_GT(ProgressHUD::messageDuration(longText), ProgressHUD::kMinimumMessageTime);
    // Characters, not bytes: forty Chinese characters read like forty letters.
    std::string chinese;
    // Each of these characters is three bytes in UTF-8, so the string is 300 bytes but 100
    // characters.
    for (int i = 0; i < 100; ++i) chinese += "漫";
    EXPECT_DOUBLE_EQ(ProgressHUD::messageDuration(chinese), ProgressHUD::messageDuration(std::string(100, 'x')));
}

TEST_F(ProgressHUDTest, ASpinnerStaysUntilDismissed)
{
    hud->show();
    EXPECT_EQ(hud->kind(), HUDKind::Spinner);
    EXPECT_EQ(hud->text(), "");
    advance(60);
    EXPECT_TRUE(hud->isVisible());
    hud->dismiss();
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(ProgressHUDTest, ANewShowReplacesWhatIsShownAndTheEarlierMessagesTimerNoLongerCounts)
{
    hud->showInfo("已经全部加载完毕");
    advance(3);
    // The spinner replaces the info at 3 s. By 8 s the info's five seconds have passed, yet the
    // spinner stays.
    hud->show();
    EXPECT_EQ(hud->kind(), HUDKind::Spinner);
    advance(5);
    EXPECT_TRUE(hud->isVisible()) << "the info's own timer must not end the spinner that replaced it";

    hud->showStatus("正在保存");
    EXPECT_EQ(hud->kind(), HUDKind::Spinner);
    EXPECT_EQ(hud->text(), "正在保存");
    hud->showError("保存失败");
    // The success starts 3 s after the error. Four seconds later the error's time is over but not
    // the success's, and after two more the success has timed out as well.
    advance(3);
    hud->showSuccess("保存成功");
    advance(4);
    EXPECT_EQ(hud->kind(), HUDKind::Success) << "the error's timer must not end the success message";
    advance(2);
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(ProgressHUDTest, ADelayedDismissalEndsWhateverIsShownThen)
{
    hud->showInfo("未识别的网络");
    dismissAfter(2.0);
    advance(1);
    // The dismissal posted at 2 s ends this spinner, not only the info that was showing when it
    // was posted.
    hud->show(); // a screen starts its spinner in between
    advance(1.1);
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(ProgressHUDTest, TheViewLiesOverTheKeyWindowAndLeavesAfterFadingOut)
{
    auto content = std::make_shared<ui::View>(window->bounds());
    window->addSubview(content);
    hud->show();
    auto view = hud->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview(), window.get());
    EXPECT_EQ(window->subviews().back(), view);
    EXPECT_EQ(view->frame(), window->bounds());

    // A view added later, a new root's view included, goes below the indicator at once.
    window->addSubview(std::make_shared<ui::View>(window->bounds()));
    EXPECT_EQ(window->subviews().back(), view);
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    EXPECT_EQ(window->subviews().back(), view);
    // end()[-2] is the next-to-last subview, the one just under the indicator.
    EXPECT_EQ(window->subviews().end()[-2], root->view());
    hud->showInfo("a");
    EXPECT_EQ(window->subviews().back(), view);
    window->setRootViewController(nullptr);

    hud->dismiss();
    EXPECT_EQ(view->superview(), window.get()) << "it fades out first";
    advance(ProgressHUD::kFadeDuration + 0.01);
    EXPECT_EQ(view->superview(), nullptr);
    // The local view still holds the indicator's view, so it can be checked after the indicator
    // has let go of it.
    EXPECT_EQ(hud->view(), nullptr);
    EXPECT_FALSE(view->spinner().isAnimating());
}

TEST_F(ProgressHUDTest, AShowDuringTheFadeOutKeepsTheViewInTheWindow)
{
    hud->show();
    advance(1);
    hud->dismiss();
    advance(ProgressHUD::kFadeDuration / 2);
    // Halfway through the fade, a new message brings the view back to full opacity instead of
    // letting it leave.
    hud->showInfo("b");
    advance(ProgressHUD::kFadeDuration);
    ASSERT_NE(hud->view(), nullptr);
    EXPECT_EQ(hud->view()->alpha(), 1.0);
}

TEST_F(ProgressHUDTest, WithoutAMaskTheScreenUnderItStaysUsable)
{
    int taps = 0;
    auto button = ui::Button::make(ui::ButtonType::Custom, window->bounds());
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    window->addSubview(button);
    ui::TouchSimulator finger(*window);
    ui::Point middle = window->bounds().center();

    hud->setDefaultMaskType(kit::HUDMaskType::None);
    hud->show();
    finger.tap(middle);
    EXPECT_EQ(taps, 1) << "a tap right on the box reaches the button under it";

    hud->setDefaultMaskType(kit::HUDMaskType::Clear);
    hud->show();
    finger.tap(middle);
    EXPECT_EQ(taps, 1);
    hud->dismiss();
    // No clock runs after the dismissal, so the view is still fading when this tap arrives.
    finger.tap(middle);
    EXPECT_EQ(taps, 2) << "a dismissed indicator takes no touches, even while it fades";
}

TEST_F(ProgressHUDTest, TheBoxGrowsWithMultiLineText)
{
    hud->showSuccess("已清理数据缓存1.00M");
    double oneLine = hud->view()->box().frame().height();
    hud->showSuccess("已清理数据缓存1.00M\n已清理图片缓存0.00K");
    double twoLines = hud->view()->box().frame().height();
    EXPECT_GT(twoLines, oneLine + 10);
    EXPECT_EQ(hud->view()->label().numberOfLines(), 0);
    EXPECT_EQ(hud->view()->label().text(), "已清理数据缓存1.00M\n已清理图片缓存0.00K");
}

TEST_F(ProgressHUDTest, TheSpinnerTurnsWithTheClock)
{
    hud->show();
    auto& spinner = hud->view()->spinner();
    EXPECT_TRUE(spinner.isAnimating());
    int before = spinner.step();
    advance(1.0);
    EXPECT_GE(spinner.step() - before, 11);
    hud->showInfo("x");
    EXPECT_FALSE(spinner.isAnimating()) << "a message shows an icon, not the spinner";
}

TEST_F(ProgressHUDTest, CallsFromOtherThreadsArriveOnTheMainThreadInOrder)
{
    std::thread worker([h = hud] {
        h->showStatus("正在保存");
        h->showSuccess("保存成功");
    });
    worker.join();
    EXPECT_FALSE(hud->isVisible()) << "nothing changes off the main thread";
    // The worker's calls were posted to the main run loop; running them in order leaves the
    // success in place of the status.
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(hud->kind(), HUDKind::Success);
    EXPECT_EQ(hud->text(), "保存成功");

    std::thread dismisser([h = hud] { h->dismiss(); });
    dismisser.join();
    foundation::RunLoop::main().runPending();
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(ProgressHUDTest, TheSharedIndicatorPresentsStatusMessagesOnceMadeThePresenter)
{
    auto shared = ProgressHUD::shared();
    EXPECT_EQ(ProgressHUD::shared(), shared);
    EXPECT_EQ(kit::StatusPresenter::shared(), nullptr) << "using the indicator does not make it the presenter";
    kit::StatusPresenter::setShared(shared);
    EXPECT_EQ(kit::StatusPresenter::shared(), shared);
    kit::StatusPresenter::shared()->showInfo("无网络连接，请检查网络");
    EXPECT_EQ(shared->kind(), HUDKind::Info);
    // Ends and fades out the process-wide indicator used here, so it is hidden when the test ends.
    shared->dismiss();
    advance(1);
}
