#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class Label;

enum class AlertControllerStyle { ActionSheet, Alert };

// An action sheet (rows at the bottom over a dimmed screen, the cancel action apart below
// the others) or an alert (a box in the middle). Presented from a screen; choosing an action
// closes it and then runs the action's handler. Action titles take the tint of the
// controller's view.
class AlertController : public ViewController {
public:
    static constexpr double kRowHeight = 57;
    static constexpr double kSheetMargin = 8;
    static constexpr double kActionFontSize = 20;

    AlertController(std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                                 AlertControllerStyle style)
    {
        return std::make_shared<AlertController>(std::move(title), std::move(message), style);
    }

    AlertControllerStyle preferredStyle() const { return m_style; }
    const std::optional<std::string>& message() const { return m_message; }
    const std::optional<std::string>& alertTitle() const { return m_alertTitle; }
    // The title drawn with its own attributes (the "attributedTitle" key).
    void setAttributedTitle(AttributedString title);
    const std::optional<AttributedString>& attributedTitle() const { return m_attributedTitle; }

    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }
    // The button showing an action (once the view is loaded), for taps and the painter.
    std::shared_ptr<Button> buttonForAction(const AlertAction* action) const;
    // Closes the sheet and runs the action's handler, as a tap on its row does.
    void choose(const std::shared_ptr<AlertAction>& action);

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    void buildSheet();
    void layoutSheet();

    std::optional<std::string> m_alertTitle;
    std::optional<std::string> m_message;
    AlertControllerStyle m_style;
    std::optional<AttributedString> m_attributedTitle;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::vector<std::pair<const AlertAction*, std::shared_ptr<Button>>> m_buttons;
    std::shared_ptr<View> m_dimming;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<View> m_cancelPanel;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    bool m_chosen = false;
};

} // namespace ui
