/*
 * Draws the message icon from plain views: a ring view, made circular by its layer's corner
 * radius, holds a centred label and two thin stroke views. setKind colours every part, hides what
 * the kind does not use and asks for layout. layoutSubviews then centres the ring and, by the
 * stored kind, places the strokes as a tick or a cross. Any kind other than Info, Success or Error
 * shows the bare ring.
 */
#include "platform/kit/HUDIconView.h"

#include "platform/ui/Label.h"

#include <cmath>
#include <numbers>

namespace kit {

namespace {

// Width of the ring's border and thickness of each stroke.
constexpr double kStroke = 2.5;

ui::AffineTransform rotation(double degrees)
{
    double r = degrees * std::numbers::pi / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// Places a stroke of `length` centred at `centre` (ring coordinates), turned by `degrees`.
void placeStroke(ui::View& stroke, ui::Point centre, double length, double degrees)
{
    // The turn from an earlier layout is cleared first, so bounds and centre are set on the
    // unturned stroke.
    stroke.setTransform(ui::AffineTransform::identity());
    stroke.setBounds({0, 0, length, kStroke});
    stroke.setCenter(centre);
    stroke.setTransform(rotation(degrees));
}

} // namespace

HUDIconView::HUDIconView()
    : m_ring(std::make_shared<ui::View>()), m_letter(std::make_shared<ui::Label>()),
      m_strokeA(std::make_shared<ui::View>()), m_strokeB(std::make_shared<ui::View>())
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    // Half of the 30-wide square rounds it into a circle.
    m_ring->layer().setCornerRadius(kRingSide / 2);
    m_ring->layer().setBorderWidth(kStroke);
    m_letter->setText("i");
    m_letter->setFont(ui::Font::boldSystemFont(18));
    m_letter->setTextAlignment(ui::TextAlignment::Center);
    m_strokeA->layer().setCornerRadius(kStroke / 2);
    m_strokeB->layer().setCornerRadius(kStroke / 2);
    addSubview(m_ring);
    m_ring->addSubview(m_letter);
    m_ring->addSubview(m_strokeA);
    m_ring->addSubview(m_strokeB);
}

void HUDIconView::setKind(HUDKind kind, const ui::Color& color)
{
    m_kind = kind;
    m_ring->layer().setBorderColor(color);
    m_letter->setTextColor(color);
    m_strokeA->setBackgroundColor(color);
    m_strokeB->setBackgroundColor(color);
    m_letter->setHidden(kind != HUDKind::Info);
    bool strokes = kind == HUDKind::Success || kind == HUDKind::Error;
    m_strokeA->setHidden(!strokes);
    m_strokeB->setHidden(!strokes);
    setNeedsLayout();
}

void HUDIconView::layoutSubviews()
{
    ui::View::layoutSubviews();
    ui::Rect b = bounds();
    // With 40 by 40 bounds the ring's frame starts at 20 - 15 = 5 on each axis.
    m_ring->setFrame({b.midX() - kRingSide / 2, b.midY() - kRingSide / 2, kRingSide, kRingSide});
    m_letter->setFrame({0, 0, kRingSide, kRingSide});
    double mid = kRingSide / 2;
    if (m_kind == HUDKind::Success) {
        // A short stroke down to the tick's corner, a long one up from it.
        placeStroke(*m_strokeA, {mid - 4.5, mid + 2}, 8, 45);
        placeStroke(*m_strokeB, {mid + 2.5, mid - 1}, 15, -55);
    } else {
        // Kinds whose strokes are hidden also take this branch: two 14-long strokes cross at right
        // angles through the ring's centre.
        placeStroke(*m_strokeA, {mid, mid}, 14, 45);
        placeStroke(*m_strokeB, {mid, mid}, 14, -45);
    }
}

} // namespace kit
