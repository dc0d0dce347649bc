#pragma once

namespace render {

// A Gaussian-like blur of an 8-bit alpha buffer made of three box passes each way. It is
// meant for small offscreen masks (shadows), where it is far cheaper than a true Gaussian.
class BoxBlur {
public:
    // Blurs `data` (width x height, rows `stride` bytes apart) in place with about `sigma`
    // pixels of spread; pixels beyond the edges count as transparent.
    static void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma);

    // The box radius giving about `sigma` of spread over three passes.
    static int boxRadius(double sigma);
};

} // namespace render
