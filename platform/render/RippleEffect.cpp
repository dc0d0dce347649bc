#include "platform/render/RippleEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

// The look of the wave, in points and fractions of the window's half-diagonal.
constexpr double kAmplitude = 12.0;
constexpr double kFrontWidth = 0.14;
constexpr double kWaveNumber = 2.4;
constexpr double kInnerDecay = 1.2;
constexpr double kHighlight = 0.12;

std::uint32_t brighten(std::uint32_t p, unsigned w)
{
    // Towards white at the pixel's own coverage, so transparent pixels stay transparent.
    std::uint32_t a = p >> 24;
    std::uint32_t white = (a << 16) | (a << 8) | a;
    std::uint32_t rb = p & 0x00FF00FFu, g = p & 0x0000FF00u;
    std::uint32_t wrb = white & 0x00FF00FFu, wg = white & 0x0000FF00u;
    rb = (rb + (((wrb - rb) * w) >> 8)) & 0x00FF00FFu;
    g = (g + (((wg - g) * w) >> 8)) & 0x0000FF00u;
    return (p & 0xFF000000u) | rb | g;
}

std::uint32_t sample(const PixelView& view, float x, float y)
{
    int ix = std::clamp(static_cast<int>(x + 0.5f), 0, view.width - 1);
    int iy = std::clamp(static_cast<int>(y + 0.5f), 0, view.height - 1);
    return view.at(ix, iy);
}

} // namespace

std::uint32_t RippleEffect::blend(std::uint32_t a, std::uint32_t b, unsigned w)
{
    if (w == 0) return a;
    if (w >= 256) return b;
    // Two channels at a time, each in its own 16-bit lane.
    std::uint32_t inverse = 256 - w;
    std::uint32_t rb = ((a & 0x00FF00FFu) * inverse + (b & 0x00FF00FFu) * w) >> 8;
    std::uint32_t ag = ((a >> 8) & 0x00FF00FFu) * inverse + ((b >> 8) & 0x00FF00FFu) * w;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

void RippleEffect::crossfade(const PixelView& before, const PixelView& after, PixelView& out, double progress)
{
    unsigned w = static_cast<unsigned>(std::clamp(progress, 0.0, 1.0) * 256);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.at(x, y) = before.data ? blend(before.at(x, y), after.at(x, y), w) : after.at(x, y);
        }
    }
}

void RippleEffect::compose(const PixelView& before, const PixelView& after, PixelView& out, double progress,
                           double scale)
{
    double t = std::clamp(progress, 0.0, 1.0);
    double cx = out.width / 2.0, cy = out.height / 2.0;
    double halfDiagonal = std::hypot(cx, cy);
    double front = kFrontWidth * halfDiagonal;
    // The ring starts at the centre and has left the window when the transition ends.
    double eased = 1.0 - (1.0 - t) * (1.0 - t);
    double radius = eased * (halfDiagonal + 2 * front);
    double amplitude = kAmplitude * scale * (1.0 - t);
    double outer = radius + front;
    float outerSquared = static_cast<float>(outer * outer);

    // The wave depends on the distance from the centre only: one entry per pixel of distance,
    // holding the radial shift already divided by the distance.
    struct Ring {
        float shiftPerDistance;
        unsigned light;
        unsigned mix;
        // Far behind the front the water is calm: the new picture shows as it is.
        bool calm;
    };
    std::vector<Ring> rings(static_cast<std::size_t>(std::ceil(outer)) + 2);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        double d = static_cast<double>(i);
        double u = (d - radius) / front;
        double envelope = u > -1.0 ? 1.0 : std::exp((u + 1.0) / kInnerDecay);
        double shift = amplitude * envelope * std::sin(u * kWaveNumber);
        double light = kHighlight * envelope * (1.0 - t) * std::max(0.0, std::cos(u * kWaveNumber));
        double m = std::clamp((1.0 - u) / 2.0, 0.0, 1.0);
        rings[i].shiftPerDistance = i > 0 ? static_cast<float>(shift / d) : 0.0f;
        rings[i].light = static_cast<unsigned>(light * 256);
        rings[i].mix = before.data ? static_cast<unsigned>(m * m * (3 - 2 * m) * 256) : 256u;
        rings[i].calm = std::abs(shift) < 0.4 && rings[i].light == 0 && rings[i].mix == 256;
    }

    const PixelView& ahead = before.data ? before : after;
    for (int y = 0; y < out.height; ++y) {
        float dy = static_cast<float>(y - cy);
        float dy2 = dy * dy;
        for (int x = 0; x < out.width; ++x) {
            float dx = static_cast<float>(x - cx);
            float d2 = dx * dx + dy2;
            if (d2 >= outerSquared) {
                out.at(x, y) = ahead.at(x, y);
                continue;
            }
            const Ring& ring = rings[static_cast<std::size_t>(std::sqrt(d2) + 0.5f)];
            if (ring.calm) {
                out.at(x, y) = after.at(x, y);
                continue;
            }
            float sx = static_cast<float>(x) - dx * ring.shiftPerDistance;
            float sy = static_cast<float>(y) - dy * ring.shiftPerDistance;
            std::uint32_t shown = sample(after, sx, sy);
            if (ring.mix < 256) shown = blend(sample(before, sx, sy), shown, ring.mix);
            out.at(x, y) = ring.light ? brighten(shown, ring.light) : shown;
        }
    }
}

} // namespace render
