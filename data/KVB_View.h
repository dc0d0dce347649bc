#pragma once

#include <memory>

namespace ui {
class Image;
class View;
} // namespace ui

// Operations every view gets: rounded corners, and a picture of the key window (the share
// image of the detail screen and the video players).
namespace KVB_View {

// Rounds the view's layer with radius `radius`, gives the layer the view's background colour,
// clips the content (and the subviews) to the rounded shape and rasterises the layer at the
// screen's scale.
void setCornerRadius(ui::View& view, double radius);

// The whole key window as it is shown now, in its size in points at scale 1.0 (half the
// pixels of the 2x screen). The view it is asked of does not matter. Null when there is no
// key window or no painter installed a snapshot provider.
std::shared_ptr<ui::Image> screenShot(ui::View& view);

} // namespace KVB_View
