/*
 * Draws a spinner from kSpokeCount views set round the centre, with alphas rising from 0.2 to 1.
 * It animates by turning the whole view, not the spokes, by one spoke's angle on each timer tick.
 * layoutSubviews sizes every spoke from the smaller side of the bounds, as rounded bars or, for
 * Flat, round dots. startAnimating makes a repeating timer that reaches the view through a weak
 * pointer, and stopAnimating and the destructor invalidate it.
 */
#include "platform/kit/HUDSpinnerView.h"

#include "platform/foundation/Timer.h"

#include <cmath>
#include <numbers>

namespace kit {

namespace {

// 30 degrees in radians for 12 spokes.
constexpr double kStepAngle = 2 * std::numbers::pi / HUDSpinnerView::kSpokeCount;

ui::AffineTransform rotation(double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

} // namespace

HUDSpinnerView::HUDSpinnerView()
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    for (int i = 0; i < kSpokeCount; ++i) {
        auto spoke = std::make_shared<ui::View>();
        // The spoke ahead of the turn is the brightest; the tail fades out behind it.
        spoke->setAlpha(0.2 + 0.8 * double(i) / (kSpokeCount - 1));
        m_spokes.push_back(spoke);
        addSubview(spoke);
    }
    setLook(HUDAnimationType::Native, ui::Color::white());
}

HUDSpinnerView::~HUDSpinnerView() { stopAnimating(); }

void HUDSpinnerView::setLook(HUDAnimationType type, const ui::Color& color)
{
    m_type = type;
    for (auto& spoke : m_spokes) spoke->setBackgroundColor(color);
    setNeedsLayout();
}

void HUDSpinnerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    ui::Rect b = bounds();
    // For 40 by 40 bounds the radius is 20. Bars are 9 long, 3.2 thick and centred 15.5 out; dots
    // are 6 across and centred 17 out. Either way the outer end touches the radius.
    double radius = std::min(b.width(), b.height()) / 2;
    bool dots = m_type == HUDAnimationType::Flat;
    double length = dots ? radius * 0.3 : radius * 0.45;
    double thickness = dots ? length : radius * 0.16;
    double distance = radius - length / 2;
    for (int i = 0; i < kSpokeCount; ++i) {
        auto& spoke = m_spokes[static_cast<std::size_t>(i)];
        double angle = kStepAngle * i;
        spoke->setTransform(ui::AffineTransform::identity());
        spoke->setBounds({0, 0, thickness, length});
        spoke->layer().setCornerRadius(thickness / 2);
        // Spokes point outwards from the centre; angle 0 is straight up.
        spoke->setCenter({b.midX() + distance * std::sin(angle), b.midY() - distance * std::cos(angle)});
        // Turned by its own angle, the spoke's long side lies along the radius.
        spoke->setTransform(rotation(angle));
    }
}

void HUDSpinnerView::startAnimating()
{
    // A second start keeps the running timer and its step.
    if (m_timer) return;
    m_step = 0;
    setTransform(ui::AffineTransform::identity());
    // The timer never keeps the view alive, and it stops itself on the first tick after the view
    // is gone.
    std::weak_ptr<HUDSpinnerView> weak = sharedAs<HUDSpinnerView>();
    // Common modes: the spinner keeps turning while the user drags a list under it.
    m_timer = foundation::Timer::scheduled(
        kStepInterval, true,
        [weak](foundation::Timer& timer) {
            if (auto self = weak.lock()) {
                self->advance();
            } else {
                timer.invalidate();
            }
        },
        foundation::RunLoopMode::Common);
}

void HUDSpinnerView::stopAnimating()
{
    if (!m_timer) return;
    m_timer->invalidate();
    m_timer.reset();
}

void HUDSpinnerView::advance()
{
    ++m_step;
    // The modulo keeps the angle within one turn: step 13 turns by 1 × 30 degrees.
    setTransform(rotation(kStepAngle * (m_step % kSpokeCount)));
}

} // namespace kit
