#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The phone's screen: bounds in points and the pixel scale. Rotation to landscape swaps the
// bounds' width and height; tests may set another size (such as 320 wide).
class Screen {
public:
    static constexpr double kDefaultWidth = 375;
    static constexpr double kDefaultHeight = 667;
    static constexpr double kDefaultScale = 2;

    static Screen& main();

    Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    Size size() const { return m_size; }
    double scale() const { return m_scale; }

    void setSize(Size size) { m_size = size; }
    void setScale(double scale) { m_scale = scale; }
    // Back to 375 x 667 at 2x.
    void reset();

private:
    Size m_size{kDefaultWidth, kDefaultHeight};
    double m_scale = kDefaultScale;
};

} // namespace ui
