/*
 * Drives controls through a key window and simulated taps: page control pass-through, segmented
 * selection, search bar focus and typing through the window's keyboard calls, and an action sheet
 * presented from a root controller. SetUp builds and shows a fresh window after the base fixture's
 * setup, so each test starts with an empty visible window. SearchLog records delegate calls as
 * lines and can refuse editing through allowEditing.
 */
#include "UiTestSupport.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

class WidgetTest : public UiTest {
protected:
    void SetUp() override
    {
        // Base setup runs first so the clock and screen are reset before the window is made.
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    std::shared_ptr<Window> window;
};

class SearchLog : public SearchBarDelegate {
public:
    std::vector<std::string> lines;
    bool allowEditing = true;
    bool searchBarShouldBeginEditing(SearchBar&) override
    {
        lines.push_back("shouldBegin");
        return allowEditing;
    }
    void searchBarTextDidChange(SearchBar&, const std::string& text) override { lines.push_back("change:" + text); }
    void searchBarSearchButtonClicked(SearchBar& bar) override { lines.push_back("search:" + bar.text()); }
    void searchBarCancelButtonClicked(SearchBar& bar) override
    {
        lines.push_back("cancel");
        // The handler itself drops focus and hides the cancel button; the search test relies on
        // this for the hidden keyboard and cleared showsCancelButton.
        bar.resignFirstResponder();
        bar.setShowsCancelButton(false, true);
    }
};

} // namespace

TEST_F(WidgetTest, DisabledPageControlPassesTouchesToTheViewBehind)
{
    auto banner = View::make(Rect{0, 0, 375, 200});
    window->addSubview(banner);
    auto dots = std::make_shared<PageControl>(Rect{285, 170, 80, 30});
    dots->setNumberOfPages(4);
    dots->setCurrentPage(2);
    dots->setEnabled(false);
    banner->addSubview(dots);
    // (300, 185) lies inside the dots' frame, but a disabled page control lets the hit go to
    // banner.
    EXPECT_EQ(window->hitTest({300, 185}, nullptr), banner.get());
    EXPECT_EQ(dots->dotFrames().size(), 4u);
    EXPECT_EQ(dots->currentPage(), 2);
    // Zero pages leaves no dot frames.
    dots->setNumberOfPages(0);
    EXPECT_TRUE(dots->dotFrames().empty());
}

TEST_F(WidgetTest, SegmentTapChangesSelectionOnlyForAnotherSegment)
{
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"收藏", "排行", "历史"});
    segments->setFrame({0, 20, 200, 30});
    segments->setTintColor(Color::black().withAlpha(0.5));
    segments->setTitleTextAttributes({Color::black(), Font::systemFont(16)}, ControlStateNormal);
    segments->setTitleTextAttributes({Color::white(), std::nullopt}, ControlStateSelected);
    segments->setSelectedSegmentIndex(0);
    window->addSubview(segments);
    std::vector<int> changes;
    segments->addAction([&](Control& c) { changes.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex()); },
                        ControlEventValueChanged);
    TouchSimulator finger(*window);
    // Three segments across 200 points: x = 100 falls in the middle one, index 1, and y = 35 lies
    // in 20 to 50.
    finger.tap({100, 35});
    finger.tap({100, 35});
    finger.tap({10, 35});
    // The repeat tap on the selected segment sends no event; x = 10 returns to index 0.
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(segments->titleTextAttributes(ControlStateSelected).foregroundColor, Color::white());
    EXPECT_EQ(segments->titleTextAttributes(ControlStateNormal).font, Font::systemFont(16));
}

TEST_F(WidgetTest, SearchBarTakesFocusOnTapAndReportsTyping)
{
    auto bar = std::make_shared<SearchBar>(Rect{0, 70, 375, 40});
    bar->setPlaceholder("请输入漫画名或作者名");
    bar->setShowsCancelButton(true, true);
    auto log = std::make_shared<SearchLog>();
    bar->setDelegate(log);
    window->addSubview(bar);
    window->layoutIfNeeded();
    EXPECT_FALSE(window->isKeyboardVisible()) << "the keyboard comes up only on a tap";
    EXPECT_EQ(bar->displayLabel().text(), "请输入漫画名或作者名");

    TouchSimulator finger(*window);
    // (100, 90) lies inside the bar's 70 to 110 band; the delegate is asked before focus is taken.
    finger.tap({100, 90});
    EXPECT_TRUE(bar->isFirstResponder());
    EXPECT_TRUE(window->isKeyboardVisible());
    window->insertText("漫画");
    window->insertText("x");
    // Each edit reports the full text, and return reports a search with the current text.
    window->deleteBackward();
    window->pressReturnKey();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"shouldBegin", "change:漫画", "change:漫画x", "change:漫画",
                                                    "search:漫画"}));
    log->lines.clear();
    // The cancel button's centre is converted to window coordinates for the tap.
    finger.tap(bar->cancelButton().convertPointTo(bar->cancelButton().bounds().center(), nullptr));
    EXPECT_EQ(log->lines, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(window->isKeyboardVisible());
    EXPECT_EQ(bar->text(), "漫画") << "the text stays after cancel";
    EXPECT_FALSE(bar->showsCancelButton());
}

TEST_F(WidgetTest, SearchBarRefusedByItsDelegateStaysUnfocused)
{
    auto bar = std::make_shared<SearchBar>(Rect{0, 70, 375, 40});
    auto log = std::make_shared<SearchLog>();
    // The delegate refuses, so the tap below must not give focus or raise the keyboard.
    log->allowEditing = false;
    bar->setDelegate(log);
    window->addSubview(bar);
    TouchSimulator finger(*window);
    finger.tap({100, 90});
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_FALSE(window->isKeyboardVisible());
}

TEST_F(WidgetTest, ActionSheetRunsTheChosenHandlerAfterClosing)
{
    auto screen = std::make_shared<ViewController>();
    window->setRootViewController(screen);
    std::vector<std::string> chosen;
    auto sheet = AlertController::make(std::string("仅删除[云端剑]或清空所有浏览历史"), std::nullopt,
                                       AlertControllerStyle::ActionSheet);
    sheet->addAction(AlertAction::make("仅删除该项", AlertActionStyle::Default, [&](AlertAction& a) { chosen.push_back(a.title()); }));
    sheet->addAction(AlertAction::make("清空所有浏览记录", AlertActionStyle::Default, [&](AlertAction& a) { chosen.push_back(a.title()); }));
    sheet->addAction(AlertAction::make("Cancel", AlertActionStyle::Cancel));
    sheet->setAttributedTitle({"仅删除[云端剑]或清空所有浏览历史", Font::systemFont(20), std::nullopt});
    sheet->view()->setTintColor(Color::fromRGB255(247, 97, 81));
    screen->presentViewController(sheet, true);
    advance(0.3);

    // Looks up the button made for the second action.
    auto second = sheet->buttonForAction(sheet->actions()[1].get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->titleLabel().textColor(), Color::fromRGB255(247, 97, 81)) << "titles take the view's tint";
    auto cancel = sheet->buttonForAction(sheet->actions()[2].get());
    // The cancel button lies below the second action's button.
    EXPECT_GT(cancel->convertPointTo({0, 0}, nullptr).y, second->convertPointTo({0, 0}, nullptr).y);

    std::weak_ptr<AlertController> weakSheet = sheet;
    // From here only the presentation keeps the sheet alive.
    sheet.reset();
    TouchSimulator finger(*window);
    finger.tap(second->convertPointTo(second->bounds().center(), nullptr));
    // The tap starts the dismissal; the handler runs only after the 0.3 s close.
    EXPECT_TRUE(chosen.empty()) << "the handler waits for the sheet to close";
    advance(0.3);
    EXPECT_EQ(chosen, std::vector<std::string>{"清空所有浏览记录"});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(weakSheet.expired());
}
