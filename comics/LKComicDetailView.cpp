/*
 * Builds the comic detail screen's view tree in code and hands each view to the controller's
 * outlet setters. The header holds the cover, the name, author and status labels and two capsule
 * buttons. The body holds the introduction, its more button, the chapter heading, the sort button
 * and the chapter table. Everything under the introduction is placed by layout rules chained from
 * that label's height. build adds the header, then the body, and only then connects the four
 * buttons to the controller's actions and makes the controller the table's data source and
 * delegate.
 */
#include "comics/LKComicDetailView.h"

#include "comics/LKComicDetailController.h"
#include "data/LKColors.h"
#include "frame/LKLabels.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

using View = LKComicDetailView;

// Grey used for the author, status and introduction text.
ui::Color textGrey() { return ui::Color::fromRGB255(110, 110, 110); }

// Widths come from the main screen when the views are built, not from the root view's later size.
double screenWidth() { return ui::Screen::main().bounds().width(); }

// Header capsule button with a white bold title on a solid background; it is added to root and
// returned so the caller can pass it to an outlet setter.
std::shared_ptr<ui::Button> addButton(ui::View& root, const ui::Rect& frame, const std::string& title,
                                      const ui::Color& background)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    button->titleLabel().setFont(ui::Font::boldSystemFont(View::kButtonFontSize));
    button->setBackgroundColor(background);
    root.addSubview(button);
    return button;
}

// Separate titles for the normal and selected states, so an action that flips the selected state
// also switches the title. The frame at the origin is a placeholder: the caller's layout rule sets
// the real frame.
std::shared_ptr<ui::Button> addSmallButton(ui::View& root, const std::string& title, const std::string& selectedTitle)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, View::kSmallButtonWidth, View::kSmallButtonHeight});
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitle(selectedTitle, ui::ControlStateSelected);
    button->setTitleColor(LKViewController::brandRed(), ui::ControlStateNormal);
    button->titleLabel().setFont(ui::Font::systemFont(View::kIntroductionFontSize));
    button->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    root.addSubview(button);
    return button;
}

// Runs an action of the screen for a button, holding the screen weakly.
void connect(ui::Button& button, const std::shared_ptr<LKComicDetailController>& owner,
             void (LKComicDetailController::*action)(ui::Button&))
{
    // The closure holds the controller weakly so a button never keeps its screen alive; after the
    // screen is gone, taps do nothing.
    std::weak_ptr<LKComicDetailController> weak = owner;
    button.addTarget(weak, [weak, action](ui::Control& sender) {
        // The cast holds because connect only ever registers on buttons.
        if (auto self = weak.lock()) ((*self).*action)(static_cast<ui::Button&>(sender));
    }, ui::ControlEventTouchUpInside);
}

// The introduction grows with its text, so everything under it is placed by layout rules that
// follow its height.
std::shared_ptr<ui::Label> addIntroduction(ui::View& root)
{
    // The height starts at zero; the layout rule below sizes the label to its text.
    auto introduction =
        LKLabels::add(root, {View::kMargin, View::kIntroductionTop, screenWidth() - 2 * View::kMargin, 0},
                      ui::Font::systemFont(View::kIntroductionFontSize), textGrey());
    introduction->setNumberOfLines(LKComicDetailController::kCollapsedIntroductionLines);
    introduction->setLayoutRule([](ui::View& self) {
        auto& label = static_cast<ui::Label&>(self);
        ui::Rect frame = label.frame();
        // The height is what the text needs at the current width under the current line limit;
        // collapsed to two lines, it stays two lines tall however long the text is.
        frame.size.height = label.sizeThatFits({frame.width(), 0}).height;
        label.setFrame(frame);
    });
    return introduction;
}

std::shared_ptr<ui::Button> addMoreButton(ui::View& root, const std::weak_ptr<ui::Label>& introduction)
{
    auto more = addSmallButton(root, "更多", "收起");
    more->setLayoutRule([introduction](ui::View& self) {
        auto label = introduction.lock();
        // The more button sits right under the introduction's bottom edge, or at the
        // introduction's top if the label is gone.
        double top = label ? label->frame().maxY() : View::kIntroductionTop;
        // Right-aligned with a kMargin inset: on a 375-point-wide screen right is 360, so x is 360
        // − 56 = 304.
        double right = (self.superview() ? self.superview()->bounds().width() : screenWidth()) - View::kMargin;
        self.setFrame({right - View::kSmallButtonWidth, top, View::kSmallButtonWidth, View::kSmallButtonHeight});
    });
    return more;
}

} // namespace

std::shared_ptr<ui::View> LKComicDetailView::build(ui::ViewController* owner)
{
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(ui::Color::white());
    auto* detail = dynamic_cast<LKComicDetailController*>(owner);
    // Any other owner gets a plain white root with no outlets set and no actions connected.
    if (!detail) return root;
    // The order matters: connectActions dereferences the outlets that addHeader and addBody set.
    addHeader(*root, *detail);
    addBody(*root, *detail);
    connectActions(*detail);
    return root;
}

void LKComicDetailView::addHeader(ui::View& root, LKComicDetailController& owner)
{
    auto cover = std::make_shared<ui::ImageView>(ui::Rect{kMargin, kTop, kCoverWidth, kCoverHeight});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    root.addSubview(cover);
    owner.setIconImage(cover);

    // With kInfoLeft = 15 + 105 + 15 = 135 on a 375-point screen, infoWidth is 375 − 135 − 15 =
    // 225.
    double infoWidth = screenWidth() - kInfoLeft - kMargin;
    owner.setComicNameLabel(LKLabels::add(root, {kInfoLeft, kNameTop, infoWidth, kNameHeight},
                                          ui::Font::boldSystemFont(kNameFontSize), LKColors::navy()));
    ui::Font info = ui::Font::systemFont(kInfoFontSize);
    owner.setAuthorLabel(LKLabels::add(root, {kInfoLeft, kAuthorTop, infoWidth, kInfoLineHeight}, info, textGrey()));
    owner.setStateLabel(LKLabels::add(root, {kInfoLeft, kStateTop, infoWidth, kInfoLineHeight}, info, textGrey()));

    // The two buttons share the row: (225 − 15) / 2 = 105 points each. Their top, 78 + 140 − 36 =
    // 182, lines their bottoms up with the cover's bottom.
    double buttonWidth = (infoWidth - kButtonGap) / 2;
    double buttonTop = kTop + kCoverHeight - kButtonHeight;
    owner.setMarkButton(addButton(root, {kInfoLeft, buttonTop, buttonWidth, kButtonHeight},
                                  LKComicDetailController::kUnmarkedTitle, ui::Color::orange()));
    owner.setReadButton(addButton(root, {kInfoLeft + buttonWidth + kButtonGap, buttonTop, buttonWidth, kButtonHeight},
                                  LKComicDetailController::kStartReadingTitle, LKViewController::brandRed()));
}

void LKComicDetailView::addBody(ui::View& root, LKComicDetailController& owner)
{
    auto introduction = addIntroduction(root);
    owner.setIntroductionLabel(introduction);
    auto more = addMoreButton(root, introduction);
    owner.setMoreButton(more);

    // y is 0 here; the heading's layout rule places it.
    auto heading = LKLabels::add(root, {kMargin, 0, kHeadingWidth, kHeadingHeight},
                                 ui::Font::boldSystemFont(kHeadingFontSize), LKColors::navy());
    heading->setText("章节列表");
    // Held weakly so the layout rules own no views. The kIntroductionTop fallback keeps the
    // positions defined if the button is gone.
    std::weak_ptr<ui::Button> moreButton = more;
    // Shared by the heading, the sort button and the table. For example, the introduction at 230
    // and 34 points tall puts the more button at 264–290, so the heading's top is 296.
    auto headingTop = [moreButton] {
        auto button = moreButton.lock();
        return (button ? button->frame().maxY() : kIntroductionTop) + kGap;
    };
    heading->setLayoutRule([headingTop](ui::View& self) {
        ui::Rect frame = self.frame();
        frame.origin.y = headingTop();
        self.setFrame(frame);
    });
    auto sort = addSmallButton(root, "倒序", "正序");
    sort->setLayoutRule([headingTop](ui::View& self) {
        double right = self.superview()->bounds().width() - kMargin;
        // Centres the sort button on the heading's line: (30 − 26) / 2 = 2 points below the
        // heading's top.
        self.setFrame({right - kSmallButtonWidth, headingTop() + (kHeadingHeight - kSmallButtonHeight) / 2,
                       kSmallButtonWidth, kSmallButtonHeight});
    });
    owner.setSortButton(sort);

    // The table starts with zero height; its layout rule fills it from under the heading down to
    // the root's bottom.
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, screenWidth(), 0}, ui::TableViewStyle::Plain);
    table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::white());
    table->setLayoutRule([headingTop](ui::View& self) {
        double top = headingTop() + kHeadingHeight;
        ui::Rect bounds = self.superview()->bounds();
        // The height is clamped at zero when a long introduction pushes the heading past the
        // bottom edge.
        self.setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
    });
    root.addSubview(table);
    owner.setListTableView(table);
}

void LKComicDetailView::connectActions(LKComicDetailController& owner)
{
    auto self = owner.sharedAs<LKComicDetailController>();
    connect(*owner.markButton(), self, &LKComicDetailController::MarkButtonAction);
    connect(*owner.readButton(), self, &LKComicDetailController::readButtonAction);
    connect(*owner.moreButton(), self, &LKComicDetailController::showMore);
    connect(*owner.sortButton(), self, &LKComicDetailController::sortButtonAction);
    auto table = owner.listTableView();
    table->setDataSource(self);
    table->setDelegate(self);
}
