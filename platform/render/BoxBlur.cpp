#include "platform/render/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

// One box pass over `count` samples `step` apart, reading `src` and writing `dst`.
void boxPass(const unsigned char* src, unsigned char* dst, int count, int step, int radius)
{
    int window = 2 * radius + 1;
    int sum = 0;
    // Samples outside the line are zero, so the running sum starts with the first `radius`.
    for (int i = 0; i < std::min(radius, count); ++i) sum += src[i * step];
    for (int i = 0; i < count; ++i) {
        int enter = i + radius;
        int leave = i - radius - 1;
        if (enter < count) sum += src[enter * step];
        if (leave >= 0) sum -= src[leave * step];
        dst[i * step] = static_cast<unsigned char>((sum + window / 2) / window);
    }
}

void blurLines(unsigned char* data, int lines, int lineStride, int count, int step, int radius)
{
    std::vector<unsigned char> a(static_cast<std::size_t>(count));
    std::vector<unsigned char> b(static_cast<std::size_t>(count));
    for (int line = 0; line < lines; ++line) {
        unsigned char* p = data + static_cast<std::ptrdiff_t>(line) * lineStride;
        for (int i = 0; i < count; ++i) a[static_cast<std::size_t>(i)] = p[i * step];
        boxPass(a.data(), b.data(), count, 1, radius);
        boxPass(b.data(), a.data(), count, 1, radius);
        boxPass(a.data(), b.data(), count, 1, radius);
        for (int i = 0; i < count; ++i) p[i * step] = b[static_cast<std::size_t>(i)];
    }
}

} // namespace

int BoxBlur::boxRadius(double sigma)
{
    if (sigma <= 0) return 0;
    // Three boxes of width w have the variance 3 (w^2 - 1) / 12 = sigma^2.
    double width = std::sqrt(4.0 * sigma * sigma + 1.0);
    return std::max(1, static_cast<int>(std::lround((width - 1.0) / 2.0)));
}

void BoxBlur::blurAlpha(unsigned char* data, int width, int height, int stride, double sigma)
{
    int radius = boxRadius(sigma);
    if (radius <= 0 || width <= 0 || height <= 0) return;
    blurLines(data, height, stride, width, 1, radius);
    blurLines(data, width, 1, height, stride, radius);
}

} // namespace render
