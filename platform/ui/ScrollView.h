#pragma once

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace foundation {
class Timer;
}

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;

// A view whose bounds origin is the content offset: subviews sit in content coordinates and
// the visible rectangle moves over them. Dragging scrolls with the finger (rubber-banding past
// the edges), a fling decelerates, paging stops on whole pages, and everything settles at
// rest within the content, the top resting at -contentInset.top. Motion runs on a 60 Hz
// timer of the run loop in the common modes; while a finger drags, the run loop is in
// tracking mode. A drag goes to the innermost scroll view that can scroll in the drag's
// direction.
class ScrollView : public View {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kPagingDuration = 0.3;
    static constexpr double kDecelerationRateNormal = 0.998;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return m_delegate.lock(); }
    // Further listeners, besides the delegate, that hear of every offset change and of content
    // size changes (the kit's refresh controls); held weakly.
    void addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer);

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Takes effect at once, also during a drag; stops a running offset animation.
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return m_contentInset; }
    // A scroll view at rest at the old top inset moves to rest at the new one.
    void setContentInset(const EdgeInsets& insets);
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool v) { m_alwaysBounceVertical = v; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool v) { m_alwaysBounceHorizontal = v; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool v) { m_scrollsToTop = v; }
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate) { m_decelerationRate = rate; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion == Motion::Decelerating || m_motion == Motion::Paging; }
    bool isScrollAnimating() const { return m_motion == Motion::Animating; }
    bool isMovingByItself() const override { return isDecelerating() || isScrollAnimating(); }
    // True when the last touch-down caught a fling and stopped it (that touch selects nothing).
    bool touchStoppedMotion() const { return m_touchStoppedMotion; }

    // ---- Zooming the delegate's view for zooming.
    double minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(double scale) { m_minZoom = scale; }
    double maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(double scale) { m_maxZoom = scale; }
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    bool isZooming() const { return m_zooming; }

    PanGestureRecognizer& panGestureRecognizer() const { return *m_pan; }
    PinchGestureRecognizer& pinchGestureRecognizer() const { return *m_pinch; }

    // The offset range the view rests within.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void setBounds(const Rect& bounds) override;

protected:
    // Called on every offset change before the delegate hears of it (tables lay out rows here).
    virtual void contentOffsetDidChange() {}

private:
    enum class Motion { None, Decelerating, Paging, Animating, Bouncing };

    void notifyScrollObservers(void (ScrollViewDelegate::*event)(ScrollView&));
    void handlePan(PanGestureRecognizer& pan);
    void touchDown();
    void handlePinch(PinchGestureRecognizer& pinch);
    void applyOffset(Point offset);
    Point rubberBanded(Point target) const;
    Point clampedOffset(Point offset) const;
    Point pageTarget(Point velocity) const;
    void startMotion(Motion motion);
    void stopMotion();
    void step();
    void stepDeceleration(double dt);
    void stepTowards(double now);
    void finishMotion();
    std::shared_ptr<View> zoomView();
    void applyZoom(double scale, std::optional<Point> anchorInZoomView, std::optional<Point> anchorInSelf);

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::vector<std::weak_ptr<ScrollViewDelegate>> m_observers;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    double m_decelerationRate = kDecelerationRateNormal;

    bool m_tracking = false;
    bool m_touchStoppedMotion = false;
    bool m_dragging = false;
    Point m_dragStartOffset;
    bool m_lockHorizontal = false;
    bool m_lockVertical = false;

    Motion m_motion = Motion::None;
    Point m_velocity;
    Point m_animFrom;
    Point m_animTo;
    double m_animStart = 0;
    double m_animDuration = 0;
    double m_lastStep = 0;
    std::shared_ptr<foundation::Timer> m_timer;

    double m_minZoom = 1.0;
    double m_maxZoom = 1.0;
    double m_zoomScale = 1.0;
    bool m_zooming = false;
    double m_zoomStartScale = 1.0;
    Point m_zoomAnchor;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<PinchGestureRecognizer> m_pinch;
};

} // namespace ui
