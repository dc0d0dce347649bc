#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/Painter.h"

#include <vector>

namespace ui {
class View;
}

namespace render {

// Renders successive frames of one view tree into buffers of its own. Only what changed
// since the last frame is painted (the damage the tracker finds), and pixels a scroll moved
// are moved rather than painted again; the first frame and a frame of another size are
// painted whole. The frame before the current one is kept, so a transition that starts can
// show what was on screen.
class FrameRenderer {
public:
    // Paints `root` at `scale` pixels per point and returns the new frame (valid until the
    // next call). The frame is transparent wherever nothing was drawn.
    cairo_surface_t* render(const ui::View& root, double scale);
    // The next frame is painted whole.
    void invalidate() { m_tracker.reset(); m_fullFrame = true; }

    cairo_surface_t* currentFrame() const { return m_front.get(); }
    const PaintStats& stats() const { return m_stats; }
    // The bounds of the pixels that changed in the last render() (empty when nothing did); it
    // painted the whole rows they lie in.
    cairo_rectangle_int_t lastDamage() const { return m_lastDamage; }

private:
    void prepareBack(int width, int height, const std::vector<DamageTracker::Shift>& shifts);
    void paint(const ui::View& root, double scale, const cairo_region_t* damage);

    Painter m_painter;
    DamageTracker m_tracker;
    SurfacePtr m_front;
    SurfacePtr m_back;
    // What the front frame painted over the back one: the back catches up on it before the
    // next frame is painted into it.
    RegionPtr m_frontDamage;
    PaintStats m_stats;
    cairo_rectangle_int_t m_lastDamage{};
    bool m_fullFrame = true;
};

} // namespace render
