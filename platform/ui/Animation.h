#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <variant>

namespace ui {

class View;

// Options of a block animation (bit flags).
enum AnimationOptions : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionAllowUserInteraction = 1u << 1,
    AnimationOptionBeginFromCurrentState = 1u << 2,
    AnimationOptionCurveEaseInOut = 0,
    AnimationOptionCurveEaseIn = 1u << 16,
    AnimationOptionCurveEaseOut = 2u << 16,
    AnimationOptionCurveLinear = 3u << 16,
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Progress 0-1 along a timing curve.
double animationCurveValue(AnimationCurve curve, double t);

enum class AnimatedProperty { Center, BoundsSize, BoundsOrigin, Transform, Alpha, BackgroundColor };
using AnimatedValue = std::variant<Point, Size, AffineTransform, double, Color>;

// The completion of one block animation; it runs once, from the run-loop clock.
struct AnimationGroup {
    std::function<void(bool finished)> completion;
    bool cancelled = false;
    bool done = false;
};

// One property of one view moving from the value shown when the animation began to the
// model value, which the view already holds.
struct PropertyAnimation {
    AnimatedProperty property;
    AnimatedValue from;
    AnimatedValue to;
    double start = 0;
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<AnimationGroup> group;

    bool isFinished(double now) const { return now >= start + duration; }
    AnimatedValue valueAt(double now) const;
};

// Block animations in the style "animate with duration: change things here; then this":
// inside the block, changes of animatable view properties set the model value at once and
// start a presentation animation from what is shown now; the completion runs from the
// run-loop clock when the duration has passed (finished = false when the animations were
// removed before).
class Animator {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, Block animations, Completion completion = {});
    static void animate(double duration, double delay, unsigned options, Block animations,
                        Completion completion = {});
    // Runs the block with animations off (changes made inside take effect at once).
    static void performWithoutAnimation(const Block& block);

    // Called by views when an animatable property changes: records an animation when a block
    // is running.
    static void propertyChanged(View& view, AnimatedProperty property, const AnimatedValue& from,
                                const AnimatedValue& to);
    static bool isAnimating();
};

} // namespace ui
