/*
 * Builds the consent overlay: a dimmed view filling its frame with a fixed-size card centred on
 * it, holding the network's icon, three centred labels and two round-ended buttons along the
 * bottom. setActions ties both buttons to tapped, which takes the chosen action, clears both and
 * runs it, so only the first tap of either button does anything. setBusy disables the buttons and
 * makes tapped ignore taps until it is turned off.
 */
#include "platform/kit/SocialConsentView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace kit {

namespace {

constexpr double kIconSide = 60;
constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 12;

ui::Color consentBlue() { return ui::Color::fromRGB255(18, 150, 219); }

std::shared_ptr<ui::Label> addLabel(ui::View& card, double top, double height, const std::string& text,
                                    const ui::Font& font, const ui::Color& color)
{
    // Each label spans the card's width less padding on both sides; zero lines lets the text wrap
    // within the height given.
    auto label = std::make_shared<ui::Label>(ui::Rect{kPadding, top, card.bounds().width() - 2 * kPadding, height});
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(0);
    card.addSubview(label);
    return label;
}

std::shared_ptr<ui::Button> addButton(ui::View& card, double x, double width, const char* title,
                                      const ui::Color& background, const ui::Color& text)
{
    // Buttons sit kPadding above the card's bottom: a 270-point card with 44-point buttons puts
    // their top at 210.
    double top = card.bounds().height() - kPadding - kButtonHeight;
    auto button = ui::Button::make(ui::ButtonType::Custom, {x, top, width, kButtonHeight});
    button->setTitle(std::string(title), ui::ControlStateNormal);
    button->setTitleColor(text, ui::ControlStateNormal);
    button->setTitleColor(ui::Color::lightGray(), ui::ControlStateDisabled);
    button->titleLabel().setFont(ui::Font::boldSystemFont(16));
    button->setBackgroundColor(background);
    // Half the height as radius gives fully rounded ends.
    button->layer().setCornerRadius(kButtonHeight / 2);
    card.addSubview(button);
    return button;
}

} // namespace

SocialConsentView::SocialConsentView(const ui::Rect& frame, const Content& content) : ui::View(frame)
{
    setBackgroundColor(ui::Color(0, 0, 0, kBackdropAlpha));
    // The backdrop stretches with its superview, while the card's flexible margins below keep it
    // centred at its fixed size.
    setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    addSubview(buildCard(content));
}

std::string SocialConsentView::requestText(const Content& content)
{
    return "「" + content.appName + "」申请使用你的" + content.networkName + "帐号登录";
}

std::shared_ptr<ui::View> SocialConsentView::buildCard(const Content& content)
{
    ui::Rect area = bounds();
    // In a 375 by 667 view the card's origin is (32.5, 198.5).
    auto card = std::make_shared<ui::View>(ui::Rect{(area.width() - kCardWidth) / 2,
                                                    (area.height() - kCardHeight) / 2, kCardWidth, kCardHeight});
    card->setBackgroundColor(ui::Color::white());
    card->layer().setCornerRadius(kCornerRadius);
    card->layer().setMasksToBounds(true);
    card->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin |
                              ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);

    auto icon = std::make_shared<ui::ImageView>(ui::Rect{(kCardWidth - kIconSide) / 2, kPadding, kIconSide, kIconSide});
    icon->setImage(ui::Image::named(content.iconName));
    card->addSubview(icon);
    // Starting at 84, the name takes 84 to 108, the request 114 to 158 and the note 160 to 180,
    // all clear of the buttons at 210.
    double top = kPadding + kIconSide + 8;
    addLabel(*card, top, 24, content.networkName, ui::Font::boldSystemFont(18), ui::Color::black());
    addLabel(*card, top + 30, 44, requestText(content), ui::Font::systemFont(14), ui::Color::darkGray());
    addLabel(*card, top + 76, 20, "将获得你的昵称和头像", ui::Font::systemFont(13), ui::Color::gray());

    // (310 - 32 - 12) / 2 = 133 points each, so the consent button starts at x 161.
    double width = (kCardWidth - 2 * kPadding - kButtonGap) / 2;
    m_cancel = addButton(*card, kPadding, width, kCancelTitle, ui::Color::white(0.93), ui::Color::darkGray());
    m_consent = addButton(*card, kPadding + width + kButtonGap, width, kConsentTitle, consentBlue(), ui::Color::white());
    return card;
}

void SocialConsentView::setActions(std::function<void()> onConsent, std::function<void()> onCancel)
{
    m_onConsent = std::move(onConsent);
    m_onCancel = std::move(onCancel);
    // The weak guard goes with each target, while the lambdas themselves capture only this.
    std::weak_ptr<const void> guard = weak_from_this();
    m_consent->addTarget(guard, [this](ui::Control&) { tapped(true); }, ui::ControlEventTouchUpInside);
    m_cancel->addTarget(guard, [this](ui::Control&) { tapped(false); }, ui::ControlEventTouchUpInside);
}

void SocialConsentView::setBusy(bool busy)
{
    m_busy = busy;
    m_consent->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void SocialConsentView::tapped(bool consent)
{
    if (m_busy) return;
    // Both actions are cleared before the chosen one runs, so a tap reaching tapped during the
    // action finds nothing to run.
    auto action = std::move(consent ? m_onConsent : m_onCancel);
    m_onConsent = nullptr;
    m_onCancel = nullptr;
    if (action) action();
}

} // namespace kit
