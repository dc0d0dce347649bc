/*
 * Tests a custom button's touch handling and per-state content. SetUp puts a 40-point button at
 * (50, 50) in a key window and adds a TouchUpInside action that counts taps and checks the sender.
 * Each test sends touches through TouchSimulator and reads the count.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class ControlTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        button = Button::make(ButtonType::Custom, Rect{50, 50, 40, 40});
        window->addSubview(button);
        button->addAction([this](Control& sender) {
            ++taps;
            EXPECT_EQ(&sender, button.get());
        }, ControlEventTouchUpInside);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    int taps = 0;
};

// Each call makes a separate transparent image at scale 2, so identity comparisons show which
// state's image the button is using.
std::shared_ptr<Image> image(int w, int h) { return std::make_shared<Image>(w, h, 2.0, std::vector<std::uint32_t>(w * h)); }

} // namespace

TEST_F(ControlTest, TouchUpInsideRunsTheActionWithTheButtonAsSender)
{
    TouchSimulator finger(*window);
    // (70, 70) is the button's centre, while (200, 200) is outside it and leaves the count at 1.
    finger.tap({70, 70});
    EXPECT_EQ(taps, 1);
    finger.tap({200, 200});
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlTest, LiftingFarOutsideIsNoTap)
{
    TouchSimulator finger(*window);
    finger.down({70, 70});
    EXPECT_TRUE(button->isHighlighted());
    // Moving far outside clears the highlight, and lifting there sends no TouchUpInside.
    finger.move({300, 400});
    EXPECT_FALSE(button->isHighlighted());
    finger.up({300, 400});
    EXPECT_EQ(taps, 0);
}

TEST_F(ControlTest, DisabledHiddenAndTransparentButtonsTakeNoTaps)
{
    TouchSimulator finger(*window);
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"disabled", [&] { button->setEnabled(false); }},
        {"hidden", [&] { button->setHidden(true); }},
        {"alpha 0", [&] { button->setAlpha(0); }},
    };
    for (auto& c : cases) {
        // All three properties are reset before each change, so only one condition blocks the tap.
        // taps must stay 0 through every case.
        button->setEnabled(true);
        button->setHidden(false);
        button->setAlpha(1);
        c.change();
        finger.tap({70, 70});
        EXPECT_EQ(taps, 0) << c.name;
    }
}

TEST_F(ControlTest, GuardedTargetStopsWhenItsOwnerIsGone)
{
    auto owner = std::make_shared<int>(0);
    int guarded = 0;
    // The guarded action runs only while owner is alive, while the plain action from SetUp runs on
    // both taps.
    button->addTarget(owner, [&](Control&) { ++guarded; }, ControlEventTouchUpInside);
    TouchSimulator finger(*window);
    finger.tap({70, 70});
    owner.reset();
    finger.tap({70, 70});
    EXPECT_EQ(guarded, 1);
    EXPECT_EQ(taps, 2);
}

TEST_F(ControlTest, PerStateContentFallsBackToNormal)
{
    auto normal = image(60, 60), highlighted = image(60, 60), selected = image(60, 60), back = image(60, 60);
    button->setImage(normal, ControlStateNormal);
    button->setImage(highlighted, ControlStateHighlighted);
    button->setImage(selected, ControlStateSelected);
    button->setBackgroundImage(back, ControlStateNormal);
    button->setTitle("收藏漫画", ControlStateNormal);
    button->setTitleColor(Color::fromRGB255(157, 157, 157), ControlStateNormal);
    button->setTitleColor(Color::fromRGB255(247, 97, 81), ControlStateSelected);

    EXPECT_EQ(button->currentImage(), normal);
    EXPECT_EQ(button->currentBackgroundImage(), back);
    button->setSelected(true);
    EXPECT_EQ(button->currentImage(), selected);
    // With no selected background image, the normal background is shown.
    EXPECT_EQ(button->currentBackgroundImage(), back) << "no selected background: the normal one";
    EXPECT_EQ(button->currentTitle(), "收藏漫画");
    // The selected title colour is reported by currentTitleColor and applied to the title label.
    EXPECT_EQ(button->currentTitleColor(), Color::fromRGB255(247, 97, 81));
    EXPECT_EQ(button->titleLabel().textColor(), Color::fromRGB255(247, 97, 81));
    button->setSelected(false);
    button->setHighlighted(true);
    EXPECT_EQ(button->currentImage(), highlighted);
    // Highlighted has no title colour of its own, so the label falls back to the normal grey.
    EXPECT_EQ(button->titleLabel().textColor(), Color::fromRGB255(157, 157, 157));
}
