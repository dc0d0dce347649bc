#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace kit {

// The social kit's own consent panel, laid over a screen the way a network's SDK asks before it
// signs a user in: a dimmed backdrop, and a card with the network's mark and name, the
// application asking and what it will get, and the buttons "授权并登录" and "取消". While the
// sign-in runs after consent the buttons stay disabled.
class SocialConsentView : public ui::View {
public:
    static constexpr const char* kConsentTitle = "授权并登录";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr double kCardWidth = 310;
    static constexpr double kCardHeight = 270;
    static constexpr double kCornerRadius = 10;
    static constexpr double kBackdropAlpha = 0.5;

    struct Content {
        std::string networkName; // "QQ", "新浪微博"
        std::string iconName;    // an image asset
        std::string appName;     // the application asking
    };

    SocialConsentView(const ui::Rect& frame, const Content& content);

    // Each runs once at most; a tap after either (or while busy) does nothing.
    void setActions(std::function<void()> onConsent, std::function<void()> onCancel);
    // The sign-in is running: both buttons off.
    void setBusy(bool busy);

    ui::Button& consentButton() const { return *m_consent; }
    ui::Button& cancelButton() const { return *m_cancel; }

    // "「<app>」申请使用你的<network>帐号登录".
    static std::string requestText(const Content& content);

private:
    std::shared_ptr<ui::View> buildCard(const Content& content);
    void tapped(bool consent);

    std::shared_ptr<ui::Button> m_consent;
    std::shared_ptr<ui::Button> m_cancel;
    std::function<void()> m_onConsent;
    std::function<void()> m_onCancel;
    bool m_busy = false;
};

} // namespace kit
