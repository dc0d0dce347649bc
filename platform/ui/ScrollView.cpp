/*
 * Scrolls content by moving the bounds origin, which is the content offset; every change goes
 * through applyOffset and setBounds, which tell the delegate and then the observers. The
 * constructor installs a pan recognizer that drags the content, rubber-banding past the edges, and
 * a pinch recognizer that scales the delegate's zoom view. When a drag ends, a repeating main run
 * loop timer steps one motion at a time: a fling with friction and an edge spring, a page settling
 * or an animated offset. finishMotion stops the timer and reports the end to the delegate, and
 * setting the offset directly cancels any motion first.
 */
#include "platform/ui/ScrollView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A fling slower than this (points per second) just stops.
constexpr double kMinimumFlingVelocity = 10.0;
// A page swipe faster than this goes to the next page even before the half-way mark.
constexpr double kPagingVelocity = 200.0;
// The spring that pulls an overshooting offset back to the edge (critically damped).
constexpr double kSpringStiffness = 150.0;
// Inside the bounds a motion below this speed (points per second) stops; past an edge the spring
// stops within kRestDistance points and under four times this speed.
constexpr double kRestSpeed = 5.0;
constexpr double kRestDistance = 0.5;
constexpr double kMaxStep = 1.0 / 120.0;

// The scroll view's own pan recognizer also tells it when a finger comes down, so that a
// touch can catch a fling.
class ScrollPanGestureRecognizer : public PanGestureRecognizer {
public:
    std::function<void()> onTouchDown;
    void touchesBegan(const TouchSet& touches, const Event& event) override
    {
        PanGestureRecognizer::touchesBegan(touches, event);
        // Runs after the base class has taken the touch, and only while attached to a view.
        if (onTouchDown && view()) onTouchDown();
    }
};

// Treats offsets equal within 1e-9 as the same, so rounding does not hide a resting offset.
bool nearlyEqual(double a, double b) { return std::abs(a - b) < 1e-9; }

// Resistance past an edge: the further out, the less the content follows the finger.
double rubberBand(double overshoot, double dimension)
{
    if (dimension <= 0) return 0;
    // For a 600-point dimension, 100 points of overshoot shows as (1 − 1/1.0917) × 600 ≈ 50
    // points; growing overshoot approaches the dimension but never reaches it.
    return (1.0 - 1.0 / (overshoot * 0.55 / dimension + 1.0)) * dimension;
}

double bandAxis(double target, double min, double max, double dimension, bool bounces)
{
    // With bouncing off, the offset is pinned at the edge instead of banded; inside the range it
    // passes through unchanged.
    if (target < min) return bounces ? min - rubberBand(min - target, dimension) : min;
    if (target > max) return bounces ? max + rubberBand(target - max, dimension) : max;
    return target;
}

} // namespace

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame)
    : View(frame), m_pan(std::make_shared<ScrollPanGestureRecognizer>()), m_pinch(std::make_shared<PinchGestureRecognizer>())
{
    // The cast holds because m_pan is made as a ScrollPanGestureRecognizer in the initializer
    // list.
    static_cast<ScrollPanGestureRecognizer&>(*m_pan).onTouchDown = [this] { touchDown(); };
    setClipsToBounds(true);
    setMultipleTouchEnabled(true);
    // The recognizers are the view's own; they act only while attached to it.
    m_pan->addAction([this](GestureRecognizer& r) {
        if (r.view() == this) handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    m_pinch->addAction([this](GestureRecognizer& r) {
        if (r.view() == this) handlePinch(static_cast<PinchGestureRecognizer&>(r));
    });
    // A drag that starts on a button in the content still moves the content.
    m_pan->setYieldsToControls(false);
    addGestureRecognizer(m_pan);
    addGestureRecognizer(m_pinch);
}

ScrollView::~ScrollView()
{
    if (m_timer) m_timer->invalidate();
    // Dragging puts the main run loop in Tracking mode; a view destroyed mid-drag never reaches
    // the Ended case that restores Default, so it is restored here.
    if (m_dragging) foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
}

// ---- Geometry

void ScrollView::setContentSize(Size size)
{
    // An unchanged size sends no display request and no observer callback.
    if (size == m_contentSize) return;
    m_contentSize = size;
    setNeedsDisplay();
    notifyScrollObservers(&ScrollViewDelegate::scrollViewDidChangeContentSize);
}

Point ScrollView::minimumContentOffset() const { return {-m_contentInset.left, -m_contentInset.top}; }

// Content plus the right or bottom inset less the bounds, never below the minimum: content 1000
// high in 667-point bounds with no insets gives a maximum y of 333, and content 500 high gives 0.
Point ScrollView::maximumContentOffset() const
{
    Point min = minimumContentOffset();
    Size size = bounds().size;
    return {std::max(min.x, m_contentSize.width + m_contentInset.right - size.width),
            std::max(min.y, m_contentSize.height + m_contentInset.bottom - size.height)};
}

bool ScrollView::canScrollHorizontally() const
{
    // The 1e-9 margin keeps content that exactly fills the bounds from counting as scrollable.
    return m_alwaysBounceHorizontal ||
           m_contentSize.width + m_contentInset.left + m_contentInset.right > bounds().width() + 1e-9;
}

bool ScrollView::canScrollVertically() const
{
    return m_alwaysBounceVertical ||
           m_contentSize.height + m_contentInset.top + m_contentInset.bottom > bounds().height() + 1e-9;
}

Point ScrollView::clampedOffset(Point offset) const
{
    Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::setBounds(const Rect& newBounds)
{
    // The old origin is read before the base class changes it; a change of size alone sends no
    // scroll callbacks.
    Point old = bounds().origin;
    View::setBounds(newBounds);
    if (old == newBounds.origin) return;
    contentOffsetDidChange();
    if (auto d = m_delegate.lock()) d->scrollViewDidScroll(*this);
    notifyScrollObservers(&ScrollViewDelegate::scrollViewDidScroll);
}

void ScrollView::addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer)
{
    m_observers.push_back(std::move(observer));
}

void ScrollView::notifyScrollObservers(void (ScrollViewDelegate::*event)(ScrollView&))
{
    // Expired observers are dropped first, and the loop runs over a copy so an observer added
    // during a callback does not disturb it.
    std::erase_if(m_observers, [](auto& weak) { return weak.expired(); });
    auto observers = m_observers;
    for (auto& weak : observers) {
        if (auto observer = weak.lock()) ((*observer).*event)(*this);
    }
}

void ScrollView::applyOffset(Point offset)
{
    // The same offset returns before setBounds, so no scroll callbacks fire.
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
}

void ScrollView::setContentOffset(Point offset)
{
    // Any running motion is cancelled, or its next step would overwrite this offset.
    if (m_motion != Motion::None) stopMotion();
    applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!animated) return setContentOffset(offset);
    // An unchanged offset starts no animation, so no didEndScrollingAnimation follows.
    if (offset == contentOffset()) return;
    stopMotion();
    m_animFrom = contentOffset();
    m_animTo = offset;
    m_animDuration = kAnimationDuration;
    startMotion(Motion::Animating);
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    EdgeInsets old = m_contentInset;
    m_contentInset = insets;
    // During a drag or motion the offset is left to them to settle.
    if (m_dragging || m_motion != Motion::None) return;
    // At rest the view sits at -inset.top; a new inset moves the resting place with it.
    Point offset = contentOffset();
    // With the old top inset 0 and the offset at y 0, a new top inset of 64 moves the offset to y
    // −64.
    if (nearlyEqual(offset.y, -old.top)) offset.y = -insets.top;
    if (nearlyEqual(offset.x, -old.left)) offset.x = -insets.left;
    applyOffset(offset);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Rect visible = bounds();
    Point offset = visible.origin;
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
    // The leading edge is checked after the trailing one, so a rect larger than the view lines up
    // with its top-left corner; with y 0 to 667 visible, a rect at y 700 to 750 gives offset y 83.
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    setContentOffset(clampedOffset(offset), animated);
}

// ---- Dragging

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    if (&recognizer == m_pan.get()) {
        if (!m_scrollEnabled) return false;
        // Direction lock between nested scroll views: a drag goes to a view only when it can
        // scroll the way the finger mostly moves.
        Point t = m_pan->translationInView(nullptr);
        // A tie counts as vertical.
        bool horizontal = std::abs(t.x) > std::abs(t.y);
        return horizontal ? canScrollHorizontally() : canScrollVertically();
    }
    // A pinch begins only when there is a zoom range and the delegate gives a zoom view.
    if (&recognizer == m_pinch.get()) return m_maxZoom > m_minZoom && zoomView() != nullptr;
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::touchDown()
{
    // A finger on a fling within the content stops it; a bounce or a page settling goes on.
    m_touchStoppedMotion = false;
    if (m_motion != Motion::Decelerating) return;
    // Past an edge the motion is a bounce back, and the touch leaves it running.
    if (clampedOffset(contentOffset()) != contentOffset()) return;
    stopMotion();
    m_touchStoppedMotion = true;
}

Point ScrollView::rubberBanded(Point target) const
{
    Point min = minimumContentOffset(), max = maximumContentOffset();
    Size size = bounds().size;
    return {bandAxis(target.x, min.x, max.x, size.width, m_bounces),
            bandAxis(target.y, min.y, max.y, size.height, m_bounces)};
}

void ScrollView::handlePan(PanGestureRecognizer& pan)
{
    // A strong reference so that a delegate callback dropping the last owner does not destroy the
    // view mid-switch.
    auto keep = weak_from_this().lock();
    auto delegate = m_delegate.lock();
    switch (pan.state()) {
    case GestureState::Began: {
        stopMotion();
        m_tracking = true;
        m_dragging = true;
        // Axis locks are fixed once per drag, from what can scroll when it starts.
        m_lockHorizontal = !canScrollHorizontally();
        m_lockVertical = !canScrollVertically();
        // The finger's first few points of slack before a drag is recognized do not jump the
        // content: it follows the finger from there on.
        Point t = pan.translationInView(nullptr);
        double travelled = t.length();
        // slack is the first kHysteresis points of the translation along its direction, so with
        // target = start − t the content moves only by the travel beyond that; for t = (0, 30) and
        // a hysteresis of h it moves 30 − h points.
        Point slack = travelled > 0 ? t * (std::min(travelled, PanGestureRecognizer::kHysteresis) / travelled) : Point{};
        m_dragStartOffset = contentOffset() + slack;
        // Tracking mode holds while the finger is down; the motion timer runs in Common mode, so
        // it fires in Tracking as well as Default.
        foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Tracking);
        if (delegate) delegate->scrollViewWillBeginDragging(*this);
        break;
    }
    case GestureState::Changed: {
        Point t = pan.translationInView(nullptr);
        Point target = m_dragStartOffset - t;
        Point current = contentOffset();
        if (m_lockHorizontal) target.x = current.x;
        if (m_lockVertical) target.y = current.y;
        // Banding is applied to the whole target each time, not added up across moves.
        applyOffset(rubberBanded(target));
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        m_tracking = false;
        m_dragging = false;
        foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
        // The content moves opposite to the finger, hence the sign; a cancelled drag carries no
        // velocity.
        Point velocity = pan.state() == GestureState::Ended ? pan.velocityInView(nullptr) * -1.0 : Point{};
        if (m_lockHorizontal) velocity.x = 0;
        if (m_lockVertical) velocity.y = 0;
        Point offset = contentOffset();
        if (m_paging) {
            m_animFrom = offset;
            m_animTo = pageTarget(velocity);
            // Already on the target page: the drag ends without deceleration.
            if (m_animTo == offset) {
                if (delegate) delegate->scrollViewDidEndDragging(*this, false);
                break;
            }
            m_animDuration = kPagingDuration;
            if (delegate) delegate->scrollViewDidEndDragging(*this, true);
            if (delegate) delegate->scrollViewWillBeginDecelerating(*this);
            startMotion(Motion::Paging);
            break;
        }
        bool outside = clampedOffset(offset) != offset;
        // An offset past an edge always starts a motion, even at zero velocity, so the spring
        // pulls it back.
        if (!outside && velocity.length() < kMinimumFlingVelocity) {
            if (delegate) delegate->scrollViewDidEndDragging(*this, false);
            break;
        }
        m_velocity = velocity;
        if (delegate) delegate->scrollViewDidEndDragging(*this, true);
        if (delegate) delegate->scrollViewWillBeginDecelerating(*this);
        startMotion(Motion::Decelerating);
        break;
    }
    default: break;
    }
}

Point ScrollView::pageTarget(Point velocity) const
{
    Size page = bounds().size;
    Point offset = contentOffset();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    auto axis = [&](double pos, double start, double v, double size, double lo, double hi) {
        if (size <= 0) return pos;
        // Page width 375 at offset x 400 gives base 1.067; a velocity of 300 picks floor(1.067) +
        // 1 = 2, below the threshold round gives 1, and from a drag started at 375 the result is
        // kept within pages 0 to 2.
        double base = pos / size;
        double startPage = std::round(start / size);
        double target;
        if (v > kPagingVelocity) {
            target = std::floor(base + 1e-9) + 1;
        } else if (v < -kPagingVelocity) {
            target = std::ceil(base - 1e-9) - 1;
        } else {
            target = std::round(base);
        }
        // One page per swipe, counted from where the drag started.
        target = std::clamp(target, startPage - 1, startPage + 1);
        // The upper bound is the last page start not past the maximum: a maximum of 800 with
        // 375-point pages gives 750, never below the minimum.
        return std::clamp(target * size, lo, std::max(lo, std::floor(hi / size + 1e-9) * size));
    };
    return {m_lockHorizontal ? offset.x : axis(offset.x, m_dragStartOffset.x, velocity.x, page.width, min.x, max.x),
            m_lockVertical ? offset.y : axis(offset.y, m_dragStartOffset.y, velocity.y, page.height, min.y, max.y)};
}

// ---- Motion

void ScrollView::startMotion(Motion motion)
{
    m_motion = motion;
    double now = foundation::RunLoop::main().now();
    m_animStart = now;
    m_lastStep = now;
    // A timer already running is kept; only the motion kind and its clock restart.
    if (m_timer && m_timer->isValid()) return;
    std::weak_ptr<Responder> weak = weak_from_this();
    m_timer = foundation::Timer::scheduled(
        kFrameInterval, true,
        [weak](foundation::Timer& timer) {
            // Captures the view weakly, so the timer invalidates itself once the view is gone.
            auto self = std::dynamic_pointer_cast<ScrollView>(weak.lock());
            if (!self) {
                timer.invalidate();
                return;
            }
            self->step();
        },
        foundation::RunLoopMode::Common);
}

void ScrollView::stopMotion()
{
    m_motion = Motion::None;
    m_velocity = {};
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void ScrollView::step()
{
    auto keep = weak_from_this().lock();
    double now = foundation::RunLoop::main().now();
    // The first step is timed from startMotion, which sets m_lastStep.
    double dt = now - m_lastStep;
    m_lastStep = now;
    switch (m_motion) {
    case Motion::Decelerating:
    case Motion::Bouncing:
        // Large gaps (a busy loop) are cut into small steps so the spring stays stable.
        while (dt > 1e-12 && m_motion != Motion::None) {
            double h = std::min(dt, kMaxStep);
            stepDeceleration(h);
            dt -= h;
        }
        break;
    case Motion::Paging:
    case Motion::Animating: stepTowards(now); break;
    // No motion left: the timer is stopped.
    case Motion::None: stopMotion(); break;
    }
}

void ScrollView::stepDeceleration(double dt)
{
    Point min = minimumContentOffset(), max = maximumContentOffset();
    Point pos = contentOffset();
    // The deceleration rate applies per millisecond: a rate of 0.998 over a 1/120 s step keeps
    // 0.998^8.33 ≈ 0.983 of the velocity.
    double friction = std::pow(m_decelerationRate, dt * 1000.0);
    // Twice the square root of the stiffness (about 24.5) damps a unit-mass spring critically, so
    // it returns without oscillating.
    double damping = 2.0 * std::sqrt(kSpringStiffness);
    bool settled = true;
    auto axis = [&](double& p, double& v, double lo, double hi) {
        double edge = std::clamp(p, lo, hi);
        if (p != edge) {
            // Past the edge: a critically damped spring brings the content back.
            double x = p - edge;
            v += (-kSpringStiffness * x - damping * v) * dt;
            double next = p + v * dt;
            // A step that would cross the edge stops on it instead of overshooting to the other
            // side.
            if ((x > 0 && next < edge) || (x < 0 && next > edge)) {
                next = edge;
                v = 0;
            }
            p = next;
            if (std::abs(p - edge) < kRestDistance && std::abs(v) < kRestSpeed * 4) {
                p = edge;
                v = 0;
            }
        } else {
            v *= friction;
            p += v * dt;
            if (!m_bounces && (p < lo || p > hi)) {
                p = std::clamp(p, lo, hi);
                v = 0;
            }
            if (std::abs(v) < kRestSpeed && p >= lo && p <= hi) v = 0;
        }
        // The motion settles only when both axes have stopped inside the range.
        if (v != 0 || p < lo || p > hi) settled = false;
    };
    axis(pos.x, m_velocity.x, min.x, max.x);
    axis(pos.y, m_velocity.y, min.y, max.y);
    applyOffset(pos);
    if (settled) finishMotion();
}

void ScrollView::stepTowards(double now)
{
    // A zero duration jumps straight to the end.
    double t = m_animDuration > 0 ? (now - m_animStart) / m_animDuration : 1.0;
    t = std::clamp(t, 0.0, 1.0);
    AnimationCurve curve = m_motion == Motion::Paging ? AnimationCurve::EaseOut : AnimationCurve::EaseInOut;
    double k = animationCurveValue(curve, t);
    // The last frame lands exactly on m_animTo rather than on an interpolated value.
    applyOffset(t >= 1.0 ? m_animTo : m_animFrom + (m_animTo - m_animFrom) * k);
    if (t >= 1.0) finishMotion();
}

void ScrollView::finishMotion()
{
    // Read before stopMotion sets the motion to None; Paging and Decelerating both report
    // didEndDecelerating.
    Motion finished = m_motion;
    stopMotion();
    auto delegate = m_delegate.lock();
    if (!delegate) return;
    if (finished == Motion::Animating) {
        delegate->scrollViewDidEndScrollingAnimation(*this);
    } else {
        delegate->scrollViewDidEndDecelerating(*this);
    }
}

// ---- Zooming

std::shared_ptr<View> ScrollView::zoomView()
{
    auto delegate = m_delegate.lock();
    return delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, std::optional<Point> anchorInZoomView, std::optional<Point> anchorInSelf)
{
    auto view = zoomView();
    if (!view) return;
    Size base = view->bounds().size;
    view->setTransform(AffineTransform::scale(scale, scale));
    // Centring at half the scaled size keeps the scaled view's top-left at the content origin:
    // base 400 × 300 at scale 2 gives centre (400, 300) and content 800 × 600.
    view->setCenter({base.width * scale / 2, base.height * scale / 2});
    m_zoomScale = scale;
    setContentSize({base.width * scale, base.height * scale});
    if (anchorInZoomView && anchorInSelf) {
        // Keep the content point under the fingers where it was.
        Point content = *anchorInZoomView * scale;
        applyOffset(clampedOffset(content - *anchorInSelf));
    } else {
        // The offset is clamped again because the content size changed.
        applyOffset(clampedOffset(contentOffset()));
    }
    if (auto d = m_delegate.lock()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool)
{
    // Clamped to the zoom range and applied at once, with no anchor, keeping the current offset
    // within the new limits.
    applyZoom(std::clamp(scale, m_minZoom, m_maxZoom), std::nullopt, std::nullopt);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch)
{
    auto keep = weak_from_this().lock();
    auto view = zoomView();
    if (!view) return;
    // In this view's coordinates, which include the content offset; subtracting the offset gives
    // the point within the visible area.
    Point inSelf = pinch.locationInView(this);
    switch (pinch.state()) {
    case GestureState::Began:
        stopMotion();
        m_zooming = true;
        m_zoomStartScale = m_zoomScale;
        // The finger point divided by the current scale is where it lies in the zoom view's
        // unscaled coordinates, kept fixed for the whole pinch.
        m_zoomAnchor = inSelf * (1.0 / m_zoomScale);
        break;
    case GestureState::Changed: {
        // The pinch scale multiplies the scale at the start of the pinch: from 1.5, a pinch of 2
        // gives 3, then clamped to the zoom range.
        double scale = std::clamp(m_zoomStartScale * pinch.scale(), m_minZoom, m_maxZoom);
        applyZoom(scale, m_zoomAnchor, inSelf - contentOffset());
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
        m_zooming = false;
        if (auto d = m_delegate.lock()) d->scrollViewDidEndZooming(*this, view.get(), m_zoomScale);
        break;
    default: break;
    }
}

} // namespace ui
