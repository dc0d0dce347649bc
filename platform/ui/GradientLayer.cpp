/*
 * Each setter stores the new gradient property and then calls the Layer's changed() hook; counts
 * and ranges are not checked here.
 */
#include "platform/ui/GradientLayer.h"

namespace ui {

void GradientLayer::setColors(std::vector<Color> colors)
{
    m_colors = std::move(colors);
    changed();
}

void GradientLayer::setLocations(std::vector<double> locations)
{
    m_locations = std::move(locations);
    changed();
}

void GradientLayer::setStartPoint(Point p)
{
    m_start = p;
    changed();
}

void GradientLayer::setEndPoint(Point p)
{
    m_end = p;
    changed();
}

} // namespace ui
