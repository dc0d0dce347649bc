#include "data/KVB_View.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"

namespace KVB_View {

namespace {
// The share image is made at one pixel per point, whatever the screen's scale.
constexpr double kScreenShotScale = 1.0;
} // namespace

void setCornerRadius(ui::View& view, double radius)
{
    ui::Layer& layer = view.layer();
    layer.setCornerRadius(radius);
    layer.setBackgroundColor(view.backgroundColor());
    layer.setMasksToBounds(true);
    layer.setShouldRasterize(true);
    layer.setRasterizationScale(ui::Screen::main().scale());
}

std::shared_ptr<ui::Image> screenShot(ui::View&)
{
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return nullptr;
    return ui::WindowSnapshot::take(*window, kScreenShotScale);
}

} // namespace KVB_View
