/*
 * Paints view trees without a window. renderImage() paints one picture into a fresh image,
 * writePng() saves that picture, and the snapshot provider reuses it. renderFrame() copies the
 * kept renderer's latest frame out.
 */
#include "platform/render/HeadlessHost.h"

#include "platform/render/ImageSurface.h"
#include "platform/render/Painter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"

#include <cmath>

namespace render {

std::shared_ptr<ui::Image> HeadlessHost::renderImage(const ui::View& root, double scale)
{
    ui::Size size = root.bounds().size;
    // Rounds up and never goes below one pixel: 100.3 points at scale 2 gives 201 pixels, and
    // empty bounds give 1.
    int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    auto image = std::make_shared<ui::Image>(width, height, scale,
                                             std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0u));
    // The picture is painted straight into the image's pixels.
    SurfacePtr surface = ImageSurface::wrap(*image);
    {
        // The context is destroyed before the flush, so all its drawing reaches the image's
        // pixels.
        ContextPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), scale, scale);
        Painter painter;
        painter.paint(cr.get(), root, scale);
    }
    cairo_surface_flush(surface.get());
    return image;
}

bool HeadlessHost::writePng(const ui::View& root, const std::filesystem::path& path, double scale, std::string* error)
{
    return ImageSurface::writePng(*renderImage(root, scale), path, error);
}

void HeadlessHost::installSnapshotProvider()
{
    ui::WindowSnapshot::setProvider([](ui::Window& window, double scale) {
        // Layout runs first so that the snapshot shows the window's current frames.
        window.layoutIfNeeded();
        return renderImage(window, scale);
    });
}

std::shared_ptr<ui::Image> HeadlessHost::renderFrame(const ui::View& root, double scale)
{
    cairo_surface_t* frame = m_renderer.render(root, scale);
    return ImageSurface::toImage(frame, scale);
}

} // namespace render
