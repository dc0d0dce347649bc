#include "data/LKColors.h"

#include <cmath>

namespace {

// Relative luminance of an sRGB colour, as contrast ratios are worked out.
double luminance(const ui::Color& colour)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

} // namespace

ui::Color LKColors::textOn(const ui::Color& background)
{
    // Contrast with black is (L + 0.05) / 0.05 and with white 1.05 / (L + 0.05); they are equal
    // where (L + 0.05)^2 = 0.0525.
    double l = luminance(background);
    return (l + 0.05) * (l + 0.05) > 0.0525 ? ui::Color::black() : ui::Color::white();
}
