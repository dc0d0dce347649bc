/*
 * Builds, lays out and handles taps on an alert or action sheet. loadView makes a clear
 * full-screen root holding a dimming view. viewWillAppear clears the chosen flag and calls
 * buildSheet, which rebuilds the panels, the two header labels and one button per action, keeping
 * action–button pairs in m_buttons, and then calls layoutSheet to place them. A tap on a button
 * reaches choose through weak pointers, and choose lets only one action win per appearance.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kCornerRadius = 13;
constexpr double kHeaderPadding = 14;
constexpr double kAlertWidth = 270;
constexpr double kAlertRowHeight = 44;
const Color kPanelColor = Color::white(0.97);
const Color kHeaderTextColor = Color::white(0.56);
} // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : m_alertTitle(std::move(title)), m_message(std::move(message)), m_style(style)
{
}

void AlertController::setAttributedTitle(AttributedString title)
{
    m_attributedTitle = std::move(title);
    // m_titleLabel is set only by buildSheet, so a sheet is rebuilt only once it exists; before
    // that, viewWillAppear builds it with the new title.
    if (m_titleLabel) buildSheet();
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action)
{
    // Null actions are dropped; duplicates are kept. An action added after buildSheet gets no
    // button until the next buildSheet.
    if (action) m_actions.push_back(action);
}

std::shared_ptr<Button> AlertController::buttonForAction(const AlertAction* action) const
{
    // Matches by raw pointer; gives nullptr before the sheet is built or for an action that was
    // never added.
    for (auto& [a, button] : m_buttons) {
        if (a == action) return button;
    }
    return nullptr;
}

void AlertController::choose(const std::shared_ptr<AlertAction>& action)
{
    // m_chosen blocks a second choice, such as a double tap, until viewWillAppear clears it;
    // disabled actions are ignored.
    if (m_chosen || !action || !action->isEnabled()) return;
    m_chosen = true;
    auto self = sharedAs<AlertController>();
    // When nothing presented the controller, there is nothing to dismiss, so the handler runs at
    // once.
    if (!presentingViewController()) {
        action->perform();
        return;
    }
    // The sheet stays alive until it has closed; then the handler runs.
    dismissViewController(true, [self, action] { action->perform(); });
}

void AlertController::loadView()
{
    // The root is clear and not opaque so the dimmed screen behind it shows through.
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setBackgroundColor(Color::clear());
    root->setOpaque(false);
    m_dimming = std::make_shared<View>(root->bounds());
    m_dimming->setBackgroundColor(Color::black().withAlpha(0.4));
    // The dimming view keeps covering the root when the root's size changes.
    m_dimming->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(m_dimming);
    setView(root);
}

void AlertController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_chosen = false;
    buildSheet();
}

void AlertController::buildSheet()
{
    // The old panels are removed and m_buttons cleared so that repeated calls do not stack a
    // second set of rows.
    if (m_panel) m_panel->removeFromSuperview();
    if (m_cancelPanel) m_cancelPanel->removeFromSuperview();
    m_buttons.clear();
    auto makePanel = [] {
        auto panel = std::make_shared<View>();
        panel->setBackgroundColor(kPanelColor);
        panel->layer().setCornerRadius(kCornerRadius);
        panel->setClipsToBounds(true);
        return panel;
    };
    m_panel = makePanel();
    m_cancelPanel = makePanel();
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextColor(kHeaderTextColor);
    m_titleLabel->setFont(Font::boldSystemFont(13));
    if (m_attributedTitle) {
        m_titleLabel->setText(m_attributedTitle->text);
        if (m_attributedTitle->font) m_titleLabel->setFont(*m_attributedTitle->font);
        if (m_attributedTitle->color) m_titleLabel->setTextColor(*m_attributedTitle->color);
    } else {
        m_titleLabel->setText(m_alertTitle.value_or(std::string{}));
    }
    m_messageLabel = std::make_shared<Label>();
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setTextColor(kHeaderTextColor);
    m_messageLabel->setFont(Font::systemFont(13));
    m_messageLabel->setText(m_message.value_or(std::string{}));
    m_panel->addSubview(m_titleLabel);
    m_panel->addSubview(m_messageLabel);

    // The button closures hold weak pointers: the controller owns the buttons through m_buttons,
    // so a strong capture would form a cycle.
    std::weak_ptr<AlertController> weak = sharedAs<AlertController>();
    for (auto& action : m_actions) {
        auto button = Button::make(ButtonType::System);
        button->setTitle(action->title(), ControlStateNormal);
        button->titleLabel().setFont(action->style() == AlertActionStyle::Cancel ? Font::boldSystemFont(kActionFontSize)
                                                                                  : Font::systemFont(kActionFontSize));
        if (action->style() == AlertActionStyle::Destructive) {
            button->setTitleColor(Color{1, 0.23, 0.19}, ControlStateNormal);
        }
        std::weak_ptr<AlertAction> weakAction = action;
        button->addAction(
            [weak, weakAction](Control&) {
                auto self = weak.lock();
                auto chosen = weakAction.lock();
                if (self && chosen) self->choose(chosen);
            },
            ControlEventTouchUpInside);
        // Only action sheets move Cancel actions into their own panel. In an alert they stay in
        // the main panel, and several Cancel actions would all share the separate panel.
        bool apart = m_style == AlertControllerStyle::ActionSheet && action->style() == AlertActionStyle::Cancel;
        (apart ? m_cancelPanel : m_panel)->addSubview(button);
        m_buttons.push_back({action.get(), button});
    }
    view()->addSubview(m_panel);
    if (!m_cancelPanel->subviews().empty()) view()->addSubview(m_cancelPanel);
    layoutSheet();
}

void AlertController::layoutSheet()
{
    Rect screen = view()->bounds();
    bool sheet = m_style == AlertControllerStyle::ActionSheet;
    double width = sheet ? screen.width() - 2 * kSheetMargin : kAlertWidth;
    double rowHeight = sheet ? kRowHeight : kAlertRowHeight;
    double textWidth = width - 2 * kHeaderPadding;
    double y = 0;
    // Worked example, action sheet on a 375 x 667 screen: width 359. A 16-point title and a
    // 32-point message give y = 14, 34, 70, then 80. With two rows of 57, the panel height is 194.
    bool hasHeader = !m_titleLabel->text().empty() || !m_messageLabel->text().empty();
    if (hasHeader) {
        y = kHeaderPadding;
        for (auto* label : {m_titleLabel.get(), m_messageLabel.get()}) {
            if (label->text().empty()) {
                label->setFrame({kHeaderPadding, y, textWidth, 0});
                continue;
            }
            double h = label->sizeThatFits({textWidth, 0}).height;
            label->setFrame({kHeaderPadding, y, textWidth, h});
            // The 4 points between labels are taken back after the last label, leaving
            // kHeaderPadding below the text.
            y += h + 4;
        }
        y += kHeaderPadding - 4;
    }
    double panelRows = 0;
    for (auto& [action, button] : m_buttons) {
        // Rows are split by the panel buildSheet added them to.
        if (button->superview() != m_panel.get()) continue;
        button->setFrame({0, y + panelRows * rowHeight, width, rowHeight});
        ++panelRows;
    }
    double panelHeight = y + panelRows * rowHeight;
    double cancelHeight = 0;
    for (auto& [action, button] : m_buttons) {
        if (button->superview() != m_cancelPanel.get()) continue;
        button->setFrame({0, cancelHeight, width, rowHeight});
        cancelHeight += rowHeight;
    }
    if (sheet) {
        // Panels stack from the bottom. In the example, bottom 659 puts the cancel panel at y 602;
        // bottom then becomes 594, and the main panel sits at y 400.
        double bottom = screen.height() - kSheetMargin;
        if (cancelHeight > 0) {
            m_cancelPanel->setFrame({kSheetMargin, bottom - cancelHeight, width, cancelHeight});
            bottom -= cancelHeight + kSheetMargin;
        }
        m_panel->setFrame({kSheetMargin, bottom - panelHeight, width, panelHeight});
    } else {
        m_panel->setFrame({(screen.width() - width) / 2, (screen.height() - panelHeight) / 2, width, panelHeight});
    }
    // The main panel is hidden when it has neither header nor rows, for example a sheet with only
    // a Cancel action.
    m_panel->setHidden(panelHeight <= 0);
}

} // namespace ui
