#pragma once

namespace kit {

enum class CarouselType { Linear, Rotary };

// Where an item sits relative to the carousel's centre, as a function of its distance from
// the current position in items (0 = in front, 1 = the next one, fractions while moving).
struct CarouselPlacement {
    double dx = 0;      // horizontal shift of the item's centre, in points
    double scale = 1;   // uniform scale of the item
    double depth = 0;   // how far behind the front the item lies (larger = further back)
    double alpha = 1;   // items on the far side of the ring fade out
};

// The geometry of the carousel's looks. Rotary: the items stand round a ring seen from the
// front, all facing the viewer; neighbours step back, shrink with the perspective and tuck in
// behind the front item. Linear: items side by side at full size.
class CarouselLayout {
public:
    // Distance of the viewer from the front item, in item widths: the strength of the perspective.
    static constexpr double kViewerDistance = 2.5;
    // Items placed round the ring at the least, so that a few items still form a ring.
    static constexpr int kMinRingItems = 4;

    static CarouselPlacement place(CarouselType type, double offset, double itemWidth, int itemCount);
};

} // namespace kit
