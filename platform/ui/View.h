#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;

// How a view follows its superview's size changes (bit flags).
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

// A rectangle of the interface: geometry (centre, bounds, transform), appearance, a subview
// list in drawing order (later subviews draw above earlier ones), layout passes and
// hit-testing. Views are owned by shared pointers: a superview owns its subviews, and a
// subview's pointer to its superview is a plain back-reference that the superview clears.
class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;

    template <class T = View, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    std::shared_ptr<View> shared() { return sharedAs<View>(); }

    // ---- Geometry. The frame is the bounding box of the transformed bounds about the centre.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return m_bounds; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    AffineTransform transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);
    double width() const { return frame().width(); }
    double height() const { return frame().height(); }

    // ---- Appearance.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // The background is the layer's background colour (plain, clear or a tiled pattern).
    Color backgroundColor() const;
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // The tint set here, else the nearest ancestor's, else the system tint.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Layer& layer() const { return *m_layer; }
    const std::shared_ptr<Layer>& layerPtr() const { return m_layer; }

    // ---- Interaction.
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }

    // ---- Hierarchy.
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adding a view that is already a subview moves it to the front; never two copies.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    // True for the view itself and for every view under it.
    bool isDescendantOf(const View* view) const;
    virtual Window* window() const;
    std::shared_ptr<View> viewWithTag(int tag);
    // The controller whose root view this is, if any.
    ViewController* viewController() const { return m_viewController; }

    // ---- Layout.
    // Runs on every layout pass of this view; the base resolves attached constraints.
    virtual void layoutSubviews();
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return m_needsLayout; }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool v) { m_autoresizesSubviews = v; }
    // A rule that places this view inside its superview; the superview's layout pass runs it
    // (the kit's constraint builder installs one).
    using LayoutRule = std::function<void(View& self)>;
    void setLayoutRule(LayoutRule rule);
    bool hasLayoutRule() const { return static_cast<bool>(m_layoutRule); }

    // ---- Display. A view whose content changed asks for a redraw; the host repaints the
    // window when the display generation moved.
    void setNeedsDisplay();
    // Grows whenever anything visible in any view changes (the host redraws when it moved).
    static std::uint64_t displayGeneration();
    // Changes whenever this view asks for a redraw; no two views (nor two moments) share one,
    // so a painter that remembers it can tell which views look different since it last saw them.
    std::uint64_t displayStamp() const { return m_displayStamp; }
    // Changes whenever the view takes another place among its siblings or another superview
    // (its subtree then shows over or under other views than before).
    std::uint64_t orderStamp() const { return m_orderStamp; }

    // ---- Hooks.
    // Called once after the view was made from an interface file, outlets connected.
    virtual void awakeFromNib() {}
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* /*subview*/) {}
    // The tint this view shows changed (its own or an ancestor's, or it moved).
    virtual void tintColorDidChange() { setNeedsDisplay(); }
    virtual void willRemoveSubview(View* /*subview*/) {}

    // ---- Hit-testing and coordinates.
    // The deepest visible, interactive view under `point` (in this view's coordinates).
    virtual View* hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    // Whether this view takes touches at all (hidden, nearly transparent or non-interactive
    // views do not).
    virtual bool acceptsTouches() const;
    // Whether a touch that starts on this view or inside it is kept from the recognizers of its
    // ancestors that yield to controls (taps, swipes, the back swipe). Controls keep theirs.
    virtual bool keepsTouchesFromAncestors() const { return false; }
    // A null view means window coordinates.
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;

    // ---- Gesture recognizers (owned by the view).
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }
    // Asked before one of this view's own or attached recognizers begins.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }

    Responder* nextResponder() const override;

    // ---- Animation (model values change at once; the painter shows the presentation).
    static void animate(double duration, Animator::Block animations, Animator::Completion completion = {})
    {
        Animator::animate(duration, std::move(animations), std::move(completion));
    }
    static void animate(double duration, double delay, unsigned options, Animator::Block animations,
                        Animator::Completion completion = {})
    {
        Animator::animate(duration, delay, options, std::move(animations), std::move(completion));
    }
    Point presentationCenter() const;
    Rect presentationBounds() const;
    AffineTransform presentationTransform() const;
    double presentationAlpha() const;
    Color presentationBackgroundColor() const;
    Rect presentationFrame() const;
    bool hasRunningAnimations() const;
    // Whether the view moves on a timer of its own, as a list that decelerates or a carousel
    // that settles on a page does; whoever waits for the screen to come to rest waits for this.
    virtual bool isMovingByItself() const { return false; }
    // Stops this view's animations; their completions report finished = false.
    void removeAllAnimations();

    // Maps a point from this view's bounds space to its superview's space and back.
    Point pointToSuperview(Point p) const;
    Point pointFromSuperview(Point p) const;

protected:
    void boundsSizeChanged(Size oldSize);
    void displayChanged();

private:
    void orderChanged();
    friend class ViewController;
    friend class Animator;

    void attachSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview();
    void moveToWindow(Window* oldWindow, Window* newWindow);
    void notifyWillMoveToWindow(Window* newWindow);
    void notifyDidMoveToWindow();
    void autoresize(Size oldSuperSize, Size newSuperSize);
    void notifyTintChanged();
    void markSubtreeNeedsLayout();
    void layoutSubtree();
    void addAnimation(PropertyAnimation animation);
    std::optional<AnimatedValue> presentationValue(AnimatedProperty property) const;
    void pruneAnimations() const;

    View* m_superview = nullptr;
    ViewController* m_viewController = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    std::shared_ptr<Layer> m_layer;
    Point m_center;
    // The origin last given through setFrame, kept so that reading the frame back gives exactly
    // what was set (centre arithmetic can be off in the last bit); dropped by any other change.
    std::optional<Point> m_frameOrigin;
    Rect m_bounds;
    AffineTransform m_transform;
    double m_alpha = 1.0;
    bool m_hidden = false;
    bool m_clipsToBounds = false;
    bool m_opaque = true;
    std::optional<Color> m_tintColor;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    int m_tag = 0;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouchEnabled = false;
    unsigned m_autoresizingMask = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    LayoutRule m_layoutRule;
    bool m_needsLayout = true;
    bool m_subtreeNeedsLayout = true;
    mutable std::vector<PropertyAnimation> m_animations;
    std::uint64_t m_displayStamp;
    std::uint64_t m_orderStamp = 0;
};

} // namespace ui
