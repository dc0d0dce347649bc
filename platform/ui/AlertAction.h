/*
 * Holds one choice of an alert: its title, its style, an enabled flag and an optional handler that
 * perform() calls with the action itself.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

// One choice of an alert or action sheet; its handler runs once the sheet has closed.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler = {})
        : m_title(std::move(title)), m_style(style), m_handler(std::move(handler))
    {
    }
    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style, Handler handler = {})
    {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::string& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // perform() does not check m_enabled; AlertController::choose checks it before calling this.
    // With no handler set, the call does nothing.
    void perform()
    {
        if (m_handler) m_handler(*this);
    }

private:
    std::string m_title;
    AlertActionStyle m_style;
    Handler m_handler;
    bool m_enabled = true;
};

} // namespace ui
