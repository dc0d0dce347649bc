#include "platform/render/FrameRenderer.h"

#include "platform/ui/View.h"

#include <cmath>
#include <utility>

namespace render {

cairo_surface_t* FrameRenderer::render(const ui::View& root, double scale)
{
    ui::Size size = root.bounds().size;
    int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    if (!m_back || cairo_image_surface_get_width(m_back.get()) != width ||
        cairo_image_surface_get_height(m_back.get()) != height) {
        m_back.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    {
        ContextPtr cr(cairo_create(m_back.get()));
        cairo_scale(cr.get(), scale, scale);
        // What no opaque view covers is cleared; the rest is painted over anyway.
        m_painter.setClearsUncovered(true);
        m_painter.setPreviousFrame(m_front.get());
        m_painter.paint(cr.get(), root, scale);
        m_painter.setPreviousFrame(nullptr);
    }
    cairo_surface_flush(m_back.get());
    std::swap(m_front, m_back);
    return m_front.get();
}

} // namespace render
