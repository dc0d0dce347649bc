#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/render/Painter.h"

namespace ui {
class View;
}

namespace render {

// Renders successive frames of one view tree into buffers of its own. The frame before the
// current one is kept, so a transition that starts can show what was on screen.
class FrameRenderer {
public:
    // Paints `root` at `scale` pixels per point and returns the new frame (valid until the
    // next call). The frame is transparent wherever nothing was drawn.
    cairo_surface_t* render(const ui::View& root, double scale);

    cairo_surface_t* currentFrame() const { return m_front.get(); }
    const PaintStats& stats() const { return m_painter.stats(); }

private:
    Painter m_painter;
    SurfacePtr m_front;
    SurfacePtr m_back;
};

} // namespace render
