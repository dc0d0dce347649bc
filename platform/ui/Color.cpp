/*
 * Builds pattern colours as opaque black carrying an image, and blends colours linearly per
 * component; a pattern switches over only when t reaches 1.
 */
#include "platform/ui/Color.h"

namespace ui {

Color Color::pattern(std::shared_ptr<const Image> image)
{
    Color c{0, 0, 0, 1};
    c.m_pattern = std::move(image);
    return c;
}

Color Color::interpolated(const Color& to, double t) const
{
    if (m_pattern || to.m_pattern) return t < 1.0 ? *this : to;
    return {m_r + (to.m_r - m_r) * t, m_g + (to.m_g - m_g) * t, m_b + (to.m_b - m_b) * t,
            m_a + (to.m_a - m_a) * t};
}

} // namespace ui
