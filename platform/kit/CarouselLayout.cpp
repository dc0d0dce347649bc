#include "platform/kit/CarouselLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

CarouselPlacement CarouselLayout::place(CarouselType type, double offset, double itemWidth, int itemCount)
{
    CarouselPlacement p;
    if (type == CarouselType::Linear) {
        p.dx = offset * itemWidth;
        p.depth = std::abs(offset);
        return p;
    }
    int ring = std::max(itemCount, kMinRingItems);
    double step = 2 * std::numbers::pi / ring;
    // A radius at which neighbouring items meet edge to edge on the ring.
    double radius = itemWidth / 2 / std::tan(step / 2);
    double angle = offset * step;
    double x = radius * std::sin(angle);
    p.depth = radius * (1 - std::cos(angle));
    double viewer = kViewerDistance * itemWidth;
    p.scale = viewer > 0 ? viewer / (viewer + p.depth) : 1;
    p.dx = x * p.scale;
    // The back half of the ring fades away rather than showing through the sides.
    double beyond = std::abs(angle) - std::numbers::pi / 2;
    p.alpha = beyond <= 0 ? 1.0 : std::max(0.0, 1 - beyond / (std::numbers::pi / 2));
    return p;
}

} // namespace kit
