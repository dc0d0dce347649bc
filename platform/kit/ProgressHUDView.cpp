/*
 * Builds and lays out a rounded box, centred in this view, that holds a spinner or an icon above a
 * label that wraps across several lines. `configure` sets the colours, the text and which
 * indicator shows, then lays out at once. `layoutSubviews` sizes the box from the measured text
 * and the fixed indicator square. The outer view stays clear and starts with touches disabled.
 */
#include "platform/kit/ProgressHUDView.h"

#include "platform/kit/HUDIconView.h"
#include "platform/kit/HUDSpinnerView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kTextSize = 15;

ui::Color boxColor(HUDStyle style)
{
    // Dark gives black at 80% opacity; any other style gives a near-white box.
    return style == HUDStyle::Dark ? ui::Color::black().withAlpha(0.8) : ui::Color::white(0.96, 0.95);
}

ui::Color contentColor(HUDStyle style) { return style == HUDStyle::Dark ? ui::Color::white() : ui::Color::black(); }

} // namespace

ProgressHUDView::ProgressHUDView()
    : m_box(std::make_shared<ui::View>()), m_spinner(std::make_shared<HUDSpinnerView>()),
      m_icon(std::make_shared<HUDIconView>()), m_label(std::make_shared<ui::Label>())
{
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
    m_box->layer().setCornerRadius(kCornerRadius);
    m_box->setClipsToBounds(true);
    m_label->setFont(ui::Font::systemFont(kTextSize));
    m_label->setNumberOfLines(0);
    m_label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_label->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_box);
    m_box->addSubview(m_spinner);
    m_box->addSubview(m_icon);
    m_box->addSubview(m_label);
}

void ProgressHUDView::configure(HUDKind kind, const std::string& text, HUDStyle style, HUDAnimationType animationType)
{
    ui::Color content = contentColor(style);
    m_box->setBackgroundColor(boxColor(style));
    m_label->setText(text);
    m_label->setTextColor(content);
    // An empty text hides the label, so `textSize` reports zero and layout drops the gap below the
    // indicator.
    m_label->setHidden(text.empty());

    bool spinning = kind == HUDKind::Spinner;
    m_spinner->setHidden(!spinning);
    // For `None` both indicators are hidden, but layout still reserves the indicator square above
    // the text.
    m_icon->setHidden(spinning || kind == HUDKind::None);
    if (spinning) {
        m_spinner->setLook(animationType, content);
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
        m_icon->setKind(kind, content);
    }
    // Layout runs now, so the box already fits the new content when `configure` returns.
    setNeedsLayout();
    layoutIfNeeded();
}

void ProgressHUDView::stopAnimating() { m_spinner->stopAnimating(); }

ui::Size ProgressHUDView::textSize() const
{
    if (m_label->isHidden()) return {};
    ui::Size size = m_label->sizeThatFits({kMaxTextWidth, 0});
    // Rounded up to whole points, with the width clamped to `kMaxTextWidth` even if the label
    // reports more.
    return {std::min(std::ceil(size.width), kMaxTextWidth), std::ceil(size.height)};
}

void ProgressHUDView::layoutSubviews()
{
    ui::View::layoutSubviews();
    ui::Size text = textSize();
    double contentWidth = std::max(kIndicatorSide, text.width);
    double contentHeight = kIndicatorSide + (text.height > 0 ? kGap + text.height : 0);
    double boxWidth = std::max(kMinBoxSide, contentWidth + 2 * kPadding);
    // With text, the 100-point minimum height no longer applies. For example, text of 200 by 40
    // gives a content height of 37 + 10 + 40 = 87, a box of max(100, 232) by 119, and `top` = 16.
    double boxHeight = std::max(text.height > 0 ? 0.0 : kMinBoxSide, contentHeight + 2 * kPadding);
    ui::Rect b = bounds();
    m_box->setFrame({b.midX() - boxWidth / 2, b.midY() - boxHeight / 2, boxWidth, boxHeight});

    double top = (boxHeight - contentHeight) / 2;
    ui::Rect indicator{(boxWidth - kIndicatorSide) / 2, top, kIndicatorSide, kIndicatorSide};
    // The spinner gets the same square as the icon, set through its bounds and centre.
    m_spinner->setBounds({0, 0, kIndicatorSide, kIndicatorSide});
    m_spinner->setCenter(indicator.center());
    m_icon->setFrame(indicator);
    m_label->setFrame({(boxWidth - text.width) / 2, indicator.maxY() + kGap, text.width, text.height});
}

} // namespace kit
