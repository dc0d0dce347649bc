#pragma once

#include <memory>

namespace ui {

class Image;

// An RGBA colour with components on 0-1, or a pattern that tiles an image (a view
// background such as "home_bg").
class Color {
public:
    constexpr Color() = default;
    constexpr Color(double r, double g, double b, double a = 1.0) : m_r(r), m_g(g), m_b(b), m_a(a) {}

    // Components on 0-255, alpha on 0-1.
    static Color fromRGB255(double r, double g, double b, double a = 1.0)
    {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static Color white(double white = 1.0, double a = 1.0) { return {white, white, white, a}; }
    static Color pattern(std::shared_ptr<const Image> image);

    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color orange() { return {1.0, 0.5, 0.0, 1.0}; }
    static Color lightText() { return white(1.0, 0.6); }
    // The default tint of controls and action-sheet titles.
    static Color systemBlue() { return {0.0, 122.0 / 255.0, 1.0, 1.0}; }

    double red() const { return m_r; }
    double green() const { return m_g; }
    double blue() const { return m_b; }
    double alpha() const { return m_a; }
    const std::shared_ptr<const Image>& patternImage() const { return m_pattern; }
    bool isPattern() const { return m_pattern != nullptr; }
    bool isClear() const { return !m_pattern && m_a <= 0.0; }

    // The same colour with its alpha replaced (not multiplied).
    Color withAlpha(double a) const
    {
        Color c = *this;
        c.m_a = a;
        return c;
    }
    // Component-wise blend towards `to` (for animations); a pattern does not blend.
    Color interpolated(const Color& to, double t) const;

    bool operator==(const Color& o) const
    {
        return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a && m_pattern == o.m_pattern;
    }

private:
    double m_r = 0, m_g = 0, m_b = 0, m_a = 0;
    std::shared_ptr<const Image> m_pattern;
};

} // namespace ui
