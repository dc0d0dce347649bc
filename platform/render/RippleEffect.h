#pragma once

#include <cstdint>

namespace render {

// A view of ARGB32 pixels (premultiplied, cairo's layout); stride in pixels.
struct PixelView {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    std::uint32_t at(int x, int y) const { return data[static_cast<std::ptrdiff_t>(y) * stride + x]; }
    std::uint32_t& at(int x, int y) { return data[static_cast<std::ptrdiff_t>(y) * stride + x]; }
};

// The whole-window transition effects. The ripple is a ring of waves spreading from the
// centre: behind the ring the new content shows, rocking on the trailing waves; ahead of it
// the old content waits. Without an old picture the wave simply runs over the new content.
class RippleEffect {
public:
    // Writes one frame of the ripple at `progress` (0-1) into `out`. `before` may have no
    // data; all views have the same size. `scale` is pixels per point.
    static void compose(const PixelView& before, const PixelView& after, PixelView& out, double progress, double scale);
    // A plain blend from `before` to `after`, for the other transition types.
    static void crossfade(const PixelView& before, const PixelView& after, PixelView& out, double progress);

    // Premultiplied blend: `a` at weight 256 - w, `b` at weight w (0-256).
    static std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned w);
};

} // namespace render
