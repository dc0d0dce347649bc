#pragma once

#include "platform/ui/Layer.h"

#include <vector>

namespace ui {

// A layer filled with a linear gradient. Locations may lie outside 0-1 (a stop at -0.1
// starts the blend above the layer); start and end points are in the unit square.
class GradientLayer : public Layer {
public:
    static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }

    const std::vector<Color>& colors() const { return m_colors; }
    void setColors(std::vector<Color> colors);
    // Empty: stops spread evenly.
    const std::vector<double>& locations() const { return m_locations; }
    void setLocations(std::vector<double> locations);
    Point startPoint() const { return m_start; }
    void setStartPoint(Point p);
    Point endPoint() const { return m_end; }
    void setEndPoint(Point p);

private:
    std::vector<Color> m_colors;
    std::vector<double> m_locations;
    Point m_start{0.5, 0.0};
    Point m_end{0.5, 1.0};
};

} // namespace ui
