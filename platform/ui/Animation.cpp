/*
 * Implements block animations. animate pushes a timing context onto a static stack, runs the block
 * and pops the context. While the block runs, views report property changes to propertyChanged,
 * which attaches a PropertyAnimation with the top context's timing and group to the view. The
 * completion is posted to the main run loop for delay plus duration, and valueAt later gives the
 * interpolated value along the curve.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <cmath>
#include <vector>

namespace ui {

namespace {

struct Context {
    double duration = 0;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<AnimationGroup> group;
    // Inside performWithoutAnimation: changes take effect at once.
    bool disabled = false;
};

std::vector<Context>& contexts()
{
    // Nested calls push further contexts, and only the innermost one sets the timing of changes
    // made inside it.
    static std::vector<Context> stack;
    return stack;
}

AnimationCurve curveFromOptions(unsigned options)
{
    // The curve sits in bits 16–17. EaseInOut is 0, so it is also what no curve bits give.
    switch (options & (3u << 16)) {
    case AnimationOptionCurveEaseIn: return AnimationCurve::EaseIn;
    case AnimationOptionCurveEaseOut: return AnimationCurve::EaseOut;
    case AnimationOptionCurveLinear: return AnimationCurve::Linear;
    default: return AnimationCurve::EaseInOut;
    }
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Interpolate {
    double t;
    AnimatedValue operator()(const Point& a, const Point& b) const { return Point{lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
    AnimatedValue operator()(const Size& a, const Size& b) const
    {
        return Size{lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
    }
    AnimatedValue operator()(const AffineTransform& a, const AffineTransform& b) const
    {
        return AffineTransform{lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
                               lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
    }
    AnimatedValue operator()(double a, double b) const { return lerp(a, b, t); }
    AnimatedValue operator()(const Color& a, const Color& b) const { return a.interpolated(b, t); }
    // Any other pair of types, including mismatched ones, jumps straight to the target value.
    template <class A, class B> AnimatedValue operator()(const A&, const B& b) const { return b; }
};

} // namespace

double animationCurveValue(AnimationCurve curve, double t)
{
    // Input outside 0–1 is clamped. EaseInOut is smoothstep: t = 0.25 gives 0.0625 × 2.5 =
    // 0.15625.
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

AnimatedValue PropertyAnimation::valueAt(double now) const
{
    // Before the start, which includes the delay, the old value shows. A zero duration jumps to
    // the target.
    if (now <= start) return from;
    if (duration <= 0 || now >= start + duration) return to;
    double t = animationCurveValue(curve, (now - start) / duration);
    return std::visit(Interpolate{t}, from, to);
}

void Animator::animate(double duration, Block animations, Completion completion)
{
    animate(duration, 0.0, AnimationOptionNone, std::move(animations), std::move(completion));
}

void Animator::animate(double duration, double delay, unsigned options, Block animations, Completion completion)
{
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    // Negative durations and delays count as 0. Every animation recorded in this block shares the
    // one group.
    contexts().push_back(Context{std::max(0.0, duration), std::max(0.0, delay), curveFromOptions(options), group});
    if (animations) animations();
    contexts().pop_back();
    // The completion belongs to the clock: it runs when the animation's time has passed,
    // through the run loop, never inside the call that started it.
    foundation::RunLoop::main().postDelayed(std::max(0.0, delay) + std::max(0.0, duration), [group] {
        // done makes the completion run at most once; finished reports whether the group was not
        // cancelled.
        if (group->done) return;
        group->done = true;
        if (group->completion) group->completion(!group->cancelled);
    });
}

void Animator::performWithoutAnimation(const Block& block)
{
    // A disabled context on top turns isAnimating off even inside an outer animate block.
    contexts().push_back(Context{0, 0, AnimationCurve::Linear, nullptr, true});
    block();
    contexts().pop_back();
}

bool Animator::isAnimating()
{
    // A block with zero duration records nothing, so its changes show at once.
    return !contexts().empty() && !contexts().back().disabled && contexts().back().duration > 0;
}

void Animator::propertyChanged(View& view, AnimatedProperty property, const AnimatedValue& from,
                               const AnimatedValue& to)
{
    if (!isAnimating()) return;
    const Context& context = contexts().back();
    PropertyAnimation animation;
    animation.property = property;
    animation.from = from;
    animation.to = to;
    animation.start = foundation::RunLoop::main().now() + context.delay;
    animation.duration = context.duration;
    animation.curve = context.curve;
    animation.group = context.group;
    view.addAnimation(std::move(animation));
}

} // namespace ui
