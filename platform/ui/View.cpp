/*
 * Implements the view tree. Geometry is held as center, bounds and transform, and the frame is
 * derived from them or from an origin cached by setFrame; while an animation block is open,
 * setters report animatable changes to the Animator. Adding and removing subviews send will/did
 * notifications down the moved subtree, including window moves and tint changes. Layout is lazy:
 * setNeedsLayout flags the view and its ancestors and asks the window for a pass, and
 * layoutSubtree walks only flagged branches. Each visible change bumps a global generation and a
 * per-view stamp, and presentation values are read from the view's live property animations.
 */
#include "platform/ui/View.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// Exposed through displayGeneration(); a value that differs from an earlier read means some view
// changed since then.
std::uint64_t g_displayGeneration = 1;
// Source of the per-view display and order stamps; each new stamp is larger than all earlier ones,
// so stamps order changes in time.
std::uint64_t g_lastDisplayStamp = 0;

// 1.4 becomes 1 and -0.2 becomes 0.
double clampAlpha(double a) { return std::clamp(a, 0.0, 1.0); }

} // namespace

View::View() : View(Rect{}) {}

View::View(const Rect& frame) : m_layer(std::make_shared<Layer>()), m_displayStamp(++g_lastDisplayStamp)
{
    // The layer keeps a raw back pointer to its view; the destructor clears it.
    m_layer->m_owner = this;
    // The frame is split into a center and origin-zero bounds: frame {10, 20, 100, 50} gives
    // center (60, 45) and bounds {0, 0, 100, 50}.
    m_center = frame.center();
    m_bounds = Rect{0, 0, frame.width(), frame.height()};
}

View::~View()
{
    // Raw back pointers held by children, recognizers, the layer and the view controller are
    // cleared so that none of them points at this view once it is destroyed.
    for (auto& sub : m_subviews) sub->m_superview = nullptr;
    for (auto& recognizer : m_recognizers) recognizer->m_view = nullptr;
    m_layer->m_owner = nullptr;
    if (m_viewController) m_viewController->m_view = nullptr;
}

// ---- Geometry

Rect View::frame() const
{
    // The origin cached by setFrame is returned as given rather than recomputed from the center.
    if (m_frameOrigin && m_transform.isIdentity()) return {*m_frameOrigin, m_bounds.size};
    Rect local{-m_bounds.width() / 2, -m_bounds.height() / 2, m_bounds.width(), m_bounds.height()};
    // Center (60, 45) with size 100 by 50 gives the frame {10, 20, 100, 50}.
    if (m_transform.isIdentity()) return local.offsetBy(m_center.x, m_center.y);
    // Under a transform the frame is the box of the transformed local rectangle.
    return m_transform.applyToRect(local).offsetBy(m_center.x, m_center.y);
}

void View::setFrame(const Rect& frame)
{
    Size size = frame.size;
    if (!m_transform.isIdentity()) {
        // Under a transform the frame is the transformed box; keep the transform and take back
        // its scale from the size.
        double sx = std::hypot(m_transform.a, m_transform.b);
        double sy = std::hypot(m_transform.c, m_transform.d);
        // A zero scale leaves that side as given rather than dividing by zero.
        if (sx > 0) size.width /= sx;
        if (sy > 0) size.height /= sy;
    }
    // Both setters can drop the cached origin, so it is stored again only after them, and only
    // without a transform.
    setCenter(frame.center());
    setBounds(Rect{m_bounds.origin, size});
    if (m_transform.isIdentity()) m_frameOrigin = frame.origin;
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == m_bounds) return;
    // Size and origin are reported separately, each starting from the value on screen, so an
    // animation starts from where the view is shown.
    if (Animator::isAnimating()) {
        if (bounds.size != m_bounds.size) {
            Animator::propertyChanged(*this, AnimatedProperty::BoundsSize, presentationBounds().size, bounds.size);
        }
        if (bounds.origin != m_bounds.origin) {
            Animator::propertyChanged(*this, AnimatedProperty::BoundsOrigin, presentationBounds().origin,
                                      bounds.origin);
        }
    }
    Size oldSize = m_bounds.size;
    // With the center fixed, a new size moves the derived origin, so the cached one no longer
    // holds.
    if (bounds.size != oldSize) m_frameOrigin.reset();
    m_bounds = bounds;
    // The new bounds are stored first, so autoresizing subviews see the new size.
    if (oldSize != bounds.size) boundsSizeChanged(oldSize);
    displayChanged();
}

void View::setCenter(Point center)
{
    if (center == m_center) return;
    if (Animator::isAnimating()) Animator::propertyChanged(*this, AnimatedProperty::Center, presentationCenter(), center);
    m_center = center;
    m_frameOrigin.reset();
    displayChanged();
}

void View::setTransform(const AffineTransform& transform)
{
    if (transform == m_transform) return;
    if (Animator::isAnimating()) {
        Animator::propertyChanged(*this, AnimatedProperty::Transform, presentationTransform(), transform);
    }
    m_transform = transform;
    m_frameOrigin.reset();
    displayChanged();
}

void View::boundsSizeChanged(Size oldSize)
{
    if (m_autoresizesSubviews) {
        // The loop runs over a copy, so a subview that changes the hierarchy while it resizes does
        // not break the iteration.
        auto subviews = m_subviews;
        for (auto& sub : subviews) sub->autoresize(oldSize, m_bounds.size);
    }
    setNeedsLayout();
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their sizes.
void resizeAxis(double& margin0, double& length, double& margin1, bool flex0, bool flexLength, bool flex1,
                double delta)
{
    // With left margin 10, width 100 and right margin 10, and only width and right flexible, a
    // delta of 22 gives total 110: width grows by 20 and the right margin by 2.
    double total = (flex0 ? margin0 : 0) + (flexLength ? length : 0) + (flex1 ? margin1 : 0);
    int count = int(flex0) + int(flexLength) + int(flex1);
    if (count == 0) return;
    // When every flexible part is zero, the change is split evenly among them.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    double d0 = flex0 ? share(margin0) : 0;
    double dl = flexLength ? share(length) : 0;
    double d1 = flex1 ? share(margin1) : 0;
    margin0 += d0;
    length += dl;
    margin1 += d1;
}

} // namespace

void View::autoresize(Size oldSuperSize, Size newSuperSize)
{
    if (m_autoresizingMask == AutoresizingNone) return;
    Rect f = frame();
    // Margins are measured against the old superview size, so the fixed parts are kept and the
    // change goes only to the flexible ones.
    double left = f.x(), width = f.width(), right = oldSuperSize.width - f.maxX();
    double top = f.y(), height = f.height(), bottom = oldSuperSize.height - f.maxY();
    unsigned m = m_autoresizingMask;
    resizeAxis(left, width, right, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
               m & AutoresizingFlexibleRightMargin, newSuperSize.width - oldSuperSize.width);
    resizeAxis(top, height, bottom, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
               m & AutoresizingFlexibleBottomMargin, newSuperSize.height - oldSuperSize.height);
    setFrame({left, top, width, height});
}

// ---- Appearance

void View::setAlpha(double alpha)
{
    alpha = clampAlpha(alpha);
    if (alpha == m_alpha) return;
    if (Animator::isAnimating()) Animator::propertyChanged(*this, AnimatedProperty::Alpha, presentationAlpha(), alpha);
    m_alpha = alpha;
    displayChanged();
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    displayChanged();
}

Color View::backgroundColor() const { return m_layer->backgroundColor(); }

void View::setBackgroundColor(const Color& color)
{
    // Only an actual color change is reported to the animator.
    if (Animator::isAnimating() && !(color == m_layer->backgroundColor())) {
        Animator::propertyChanged(*this, AnimatedProperty::BackgroundColor, presentationBackgroundColor(), color);
    }
    m_layer->setBackgroundColor(color);
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    displayChanged();
}

Color View::tintColor() const
{
    // Walks from this view up to the nearest view with an explicit tint; system blue is used when
    // none has one.
    for (const View* v = this; v; v = v->m_superview) {
        if (v->m_tintColor) return *v->m_tintColor;
    }
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color)
{
    m_tintColor = color;
    notifyTintChanged();
}

void View::notifyTintChanged()
{
    tintColorDidChange();
    auto subviews = m_subviews;
    for (auto& sub : subviews) {
        // A subview with its own tint is skipped together with its subtree, since nothing below it
        // inherits from here.
        if (!sub->m_tintColor) sub->notifyTintChanged();
    }
}

void View::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    setNeedsDisplay();
}

// ---- Hierarchy

void View::addSubview(const std::shared_ptr<View>& view)
{
    // Null and the view itself are ignored.
    if (!view || view.get() == this) return;
    attachSubview(view, m_subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    if (!view || view.get() == this) return;
    attachSubview(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& s) { return s.get() == sibling; });
    // An unknown sibling puts the view on top.
    if (it == m_subviews.end()) return addSubview(view);
    std::size_t index = static_cast<std::size_t>(it - m_subviews.begin()) + 1;
    // Moving a view that sits below the sibling shifts the sibling down by one.
    if (view->m_superview == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it) --index;
    }
    attachSubview(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& s) { return s.get() == sibling; });
    if (it == m_subviews.end()) return insertSubview(view, 0);
    std::size_t index = static_cast<std::size_t>(it - m_subviews.begin());
    // With subviews [A, B, C], putting A below C gives index 2 - 1 = 1, and after A is taken out
    // the result is [B, A, C].
    if (view->m_superview == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it) --index;
    }
    attachSubview(view, index);
}

void View::attachSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    if (view->m_superview == this) {
        // Re-adding reorders: one copy, at the asked place.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        m_subviews.erase(it);
        // The index is clamped to the end of the list after the erase.
        m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), view);
        view->orderChanged();
        return;
    }
    // Keeps the view alive while it is removed from its old parent's list.
    std::shared_ptr<View> keep = view;
    Window* oldWindow = view->window();
    Window* newWindow = window();
    view->willMoveToSuperview(this);
    // Window notifications go out only when the window changes: will-move before the view leaves
    // its old parent, did-move after it joins the new one.
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);
    if (view->m_superview) view->detachFromSuperview();
    view->m_superview = this;
    m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), view);
    if (oldWindow != newWindow) view->notifyDidMoveToWindow();
    // A view without its own tint takes up what it now inherits.
    if (!view->m_tintColor) view->notifyTintChanged();
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->setNeedsLayout();
    view->orderChanged();
}

void View::detachFromSuperview()
{
    View* parent = m_superview;
    // willRemoveSubview is called while the view is still in the parent's list.
    parent->willRemoveSubview(this);
    auto it = std::find_if(parent->m_subviews.begin(), parent->m_subviews.end(),
                           [&](auto& s) { return s.get() == this; });
    m_superview = nullptr;
    if (it != parent->m_subviews.end()) parent->m_subviews.erase(it);
}

void View::removeFromSuperview()
{
    if (!m_superview) return;
    // The parent's list may hold the last strong reference, so this keeps the view alive until the
    // notifications are done.
    std::shared_ptr<View> keep = shared();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(nullptr);
    detachFromSuperview();
    if (oldWindow) notifyDidMoveToWindow();
    didMoveToSuperview();
    // What lay beneath shows again where the view was.
    ++g_displayGeneration;
}

void View::notifyWillMoveToWindow(Window* newWindow)
{
    willMoveToWindow(newWindow);
    if (!newWindow) {
        // A first responder leaving the screen gives up the keyboard.
        if (auto first = Responder::firstResponder()) {
            if (auto* view = dynamic_cast<View*>(first.get()); view && view->isDescendantOf(this)) {
                first->resignFirstResponder();
            }
        }
    }
    auto subviews = m_subviews;
    for (auto& sub : subviews) sub->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow()
{
    didMoveToWindow();
    auto subviews = m_subviews;
    for (auto& sub : subviews) sub->notifyDidMoveToWindow();
    // The view controller hears of the move after the whole subtree has.
    if (m_viewController) m_viewController->rootViewMovedToWindow();
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& s) { return s.get() == view; });
    if (it == m_subviews.end()) return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.push_back(keep);
    keep->orderChanged();
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& s) { return s.get() == view; });
    if (it == m_subviews.end()) return;
    auto keep = *it;
    m_subviews.erase(it);
    m_subviews.insert(m_subviews.begin(), keep);
    keep->orderChanged();
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->m_superview) {
        if (v == view) return true;
    }
    return false;
}

// Recurses up to the root; a root that is a plain View yields null.
Window* View::window() const { return m_superview ? m_superview->window() : nullptr; }

std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (m_tag == tag) return shared();
    for (auto& sub : m_subviews) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

Responder* View::nextResponder() const
{
    if (m_viewController) return m_viewController;
    return m_superview;
}

// ---- Layout

void View::layoutSubviews()
{
    auto subviews = m_subviews;
    for (auto& sub : subviews) {
        // Subview layout rules run in the parent's layoutSubviews, so an override that skips the
        // base call skips these rules.
        if (sub->m_layoutRule) sub->m_layoutRule(*sub);
    }
}

void View::setLayoutRule(LayoutRule rule)
{
    m_layoutRule = std::move(rule);
    // The rule runs during the superview's layout, so the superview is what gets flagged.
    if (m_superview) m_superview->setNeedsLayout();
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    markSubtreeNeedsLayout();
    // Without a window only the flags are set; they are acted on when a layout walk reaches this
    // branch.
    if (Window* w = window()) w->scheduleLayoutPass();
}

void View::markSubtreeNeedsLayout()
{
    // Every ancestor is flagged so that a walk from the root finds this branch.
    for (View* v = this; v; v = v->m_superview) v->m_subtreeNeedsLayout = true;
}

void View::layoutIfNeeded() { layoutSubtree(); }

void View::layoutSubtree()
{
    // The flags are cleared before layoutSubviews runs, so a setNeedsLayout raised during layout
    // flags the view again for a later pass.
    m_subtreeNeedsLayout = false;
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    auto subviews = m_subviews;
    for (auto& sub : subviews) {
        // The superview check skips subviews removed by an earlier layout in this same loop.
        if (sub->m_subtreeNeedsLayout && sub->m_superview == this) sub->layoutSubtree();
    }
}

Size View::sizeThatFits(Size) const { return m_bounds.size; }

void View::sizeToFit()
{
    Rect f = frame();
    Size s = sizeThatFits(m_bounds.size);
    setFrame({f.x(), f.y(), s.width, s.height});
}

// ---- Display

void View::setNeedsDisplay() { displayChanged(); }

void View::orderChanged()
{
    ++g_displayGeneration;
    m_orderStamp = ++g_lastDisplayStamp;
}

void View::displayChanged()
{
    ++g_displayGeneration;
    m_displayStamp = ++g_lastDisplayStamp;
}

std::uint64_t View::displayGeneration() { return g_displayGeneration; }

// ---- Hit-testing and coordinates

bool View::acceptsTouches() const { return !m_hidden && m_userInteractionEnabled && m_alpha > 0.01; }

View* View::hitTest(Point point, const Event* event)
{
    // A point outside the bounds rejects the whole subtree, even a subview drawn past the edge.
    if (!acceptsTouches() || !pointInside(point, event)) return nullptr;
    // Front-most subviews, last in the list, are tried first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View* sub = it->get();
        if (View* hit = sub->hitTest(sub->pointFromSuperview(point), event)) return hit;
    }
    return this;
}

bool View::pointInside(Point point, const Event*) const { return m_bounds.contains(point); }

Point View::pointToSuperview(Point p) const
{
    // Bounds {0, 0, 100, 50} with center (60, 45) map the point (0, 0) to (10, 20).
    Point v{p.x - m_bounds.midX(), p.y - m_bounds.midY()};
    if (!m_transform.isIdentity()) v = m_transform.applyToVector(v);
    return {v.x + m_center.x, v.y + m_center.y};
}

Point View::pointFromSuperview(Point p) const
{
    Point v{p.x - m_center.x, p.y - m_center.y};
    if (!m_transform.isIdentity()) v = m_transform.inverted().applyToVector(v);
    return {v.x + m_bounds.midX(), v.y + m_bounds.midY()};
}

namespace {

// Maps a point of `view` into the coordinate space of the root of its tree.
Point toRoot(const View* view, Point p)
{
    // Stops below the root, so the result is in the root view's own space.
    for (const View* v = view; v && v->superview(); v = v->superview()) p = v->pointToSuperview(p);
    return p;
}

} // namespace

Point View::convertPointTo(Point point, const View* view) const
{
    Point inRoot = toRoot(this, point);
    if (!view) return inRoot;
    return view->convertPointFrom(inRoot, nullptr);
}

Point View::convertPointFrom(Point point, const View* view) const
{
    Point inRoot = view ? toRoot(view, point) : point;
    std::vector<const View*> chain;
    // The chain runs from this view up to just below the root and is applied from the root down.
    for (const View* v = this; v && v->m_superview; v = v->m_superview) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) inRoot = (*it)->pointFromSuperview(inRoot);
    return inRoot;
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    Point a = convertPointTo({rect.minX(), rect.minY()}, view);
    Point b = convertPointTo({rect.maxX(), rect.maxY()}, view);
    // min and abs keep the width and height positive when the mapping flips an axis.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    Point a = convertPointFrom({rect.minX(), rect.minY()}, view);
    Point b = convertPointFrom({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// ---- Gesture recognizers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer) return;
    // A recognizer already here is left alone; one on another view is moved, not shared.
    if (std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end()) return;
    if (recognizer->m_view) recognizer->m_view->removeGestureRecognizer(recognizer.get());
    recognizer->m_view = this;
    m_recognizers.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_recognizers.begin(), m_recognizers.end(), [&](auto& r) { return r.get() == recognizer; });
    if (it == m_recognizers.end()) return;
    (*it)->m_view = nullptr;
    m_recognizers.erase(it);
}

// ---- Presentation

void View::pruneAnimations() const
{
    double now = foundation::RunLoop::main().now();
    // Finished animations are dropped whenever presentation state is read.
    std::erase_if(m_animations, [&](const PropertyAnimation& a) { return a.isFinished(now); });
}

std::optional<AnimatedValue> View::presentationValue(AnimatedProperty property) const
{
    pruneAnimations();
    double now = foundation::RunLoop::main().now();
    // The newest animation of a property wins over earlier ones.
    for (auto it = m_animations.rbegin(); it != m_animations.rend(); ++it) {
        if (it->property == property) return it->valueAt(now);
    }
    return std::nullopt;
}

Point View::presentationCenter() const
{
    auto v = presentationValue(AnimatedProperty::Center);
    return v ? std::get<Point>(*v) : m_center;
}

Rect View::presentationBounds() const
{
    Rect b = m_bounds;
    if (auto size = presentationValue(AnimatedProperty::BoundsSize)) b.size = std::get<Size>(*size);
    if (auto origin = presentationValue(AnimatedProperty::BoundsOrigin)) b.origin = std::get<Point>(*origin);
    return b;
}

AffineTransform View::presentationTransform() const
{
    auto v = presentationValue(AnimatedProperty::Transform);
    return v ? std::get<AffineTransform>(*v) : m_transform;
}

double View::presentationAlpha() const
{
    auto v = presentationValue(AnimatedProperty::Alpha);
    return v ? std::get<double>(*v) : m_alpha;
}

Color View::presentationBackgroundColor() const
{
    auto v = presentationValue(AnimatedProperty::BackgroundColor);
    return v ? std::get<Color>(*v) : backgroundColor();
}

Rect View::presentationFrame() const
{
    // Without running animations the model frame, with its cached origin, is what shows.
    if (!hasRunningAnimations()) return frame();
    Rect b = presentationBounds();
    Point c = presentationCenter();
    Rect local{-b.width() / 2, -b.height() / 2, b.width(), b.height()};
    return presentationTransform().applyToRect(local).offsetBy(c.x, c.y);
}

bool View::hasRunningAnimations() const
{
    pruneAnimations();
    return !m_animations.empty();
}

void View::removeAllAnimations()
{
    for (auto& a : m_animations) {
        // The groups of the removed animations are marked cancelled.
        if (a.group) a.group->cancelled = true;
    }
    m_animations.clear();
    displayChanged();
}

void View::addAnimation(PropertyAnimation animation)
{
    pruneAnimations();
    m_animations.push_back(std::move(animation));
    displayChanged();
}

} // namespace ui
