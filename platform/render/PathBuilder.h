#pragma once

#include "platform/ui/Geometry.h"

#include <cairo.h>

namespace render {

// Adds a rectangle with rounded corners to the current path; the radius is limited to half
// the shorter side, as a layer's corner radius is.
void addRoundedRect(cairo_t* cr, const ui::Rect& rect, double radius);

} // namespace render
