#pragma once

#include "platform/render/CairoHandles.h"
#include "platform/render/DeviceRect.h"
#include "platform/render/OcclusionMap.h"
#include "platform/render/ShadowPainter.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

#include <cstddef>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

namespace ui {
class View;
}

namespace render {

// What the last paint did: how much of the tree it visited, and whether anything was in
// motion (then the next frame looks different even if nothing else changes).
struct PaintStats {
    std::size_t viewsPainted = 0;
    std::size_t viewsSkipped = 0;
    // Backgrounds left out because opaque views painted later cover them.
    std::size_t fillsCovered = 0;
    bool inMotion = false;
};

// Paints a view tree with cairo as it is shown at this moment: every view at its
// presentation values (animations in flight are interpolated from the run-loop clock),
// layers with their backgrounds, corners, borders, shadows and sublayers, images, label
// text, and layer transitions (the ripple) over the views they were added to. Views outside
// the visible area are skipped with their whole subtree, so long scrolled lists stay cheap.
class Painter {
public:
    // Paints `root` with its bounds' top-left corner at the context's current origin. The
    // context's matrix maps points to pixels; `scale` says how many pixels a point is.
    void paint(cairo_t* cr, const ui::View& root, double scale);
    // Paints `root` into `target` at `scale` within `region` (device pixels) alone, one of its
    // rectangles at a time: under a clip of several rectangles cairo rasterises edges that fall
    // inside a pixel differently than under one, and the pieces must match a frame painted whole.
    void paint(cairo_surface_t* target, const ui::View& root, double scale, const cairo_region_t* region);

    // The frame shown before the one being painted, in the target's device pixels; a
    // transition that starts shows it as the picture it moves away from. May be null.
    void setPreviousFrame(cairo_surface_t* frame) { m_previousFrame = frame; }

    // Whether paint() first clears the canvas where no opaque view will cover it (a frame
    // painted over the last one); off, it paints over what the canvas holds.
    void setClearsUncovered(bool clears) { m_clearsUncovered = clears; }

    const PaintStats& stats() const { return m_stats; }
    // Views whose look changed with time alone in the last paint (a fading scroll indicator).
    const std::unordered_set<const ui::View*>& movingViews() const { return m_moving; }

private:
    using SnapshotKey = std::pair<const ui::Layer*, double>;
    struct Snapshot {
        SurfacePtr surface;
        bool used = false;
    };

    void beginFrame(double scale);
    void endFrame();
    void paintPass(cairo_t* cr, const ui::View& root);
    void paintSubview(const ui::View& view);
    void paintView(const ui::View& view, const ui::Rect& bounds, double alpha);
    void paintComposited(const ui::View& view, const ui::Rect& bounds, double alpha);
    void paintBody(const ui::View& view, const ui::Rect& bounds);
    PatternPtr paintShadowedBody(const ui::View& view, const ui::Rect& bounds, const std::optional<ui::Rect>& area);
    void paintOwnContent(const ui::View& view, const ui::Rect& bounds);
    void paintSubviews(const ui::View& view);
    void pushGroupFor(const ui::View& view, const ui::Rect& bounds);
    DeviceRect::Rect drawnArea(const ui::View& view, const ui::Rect& bounds) const;
    void clipToDevice(const DeviceRect::Rect& rect);
    void clearUncovered();
    // True when views painted later cover `bounds` of `view` whole (after its background, or
    // after its own content too).
    bool hidden(const ui::View& view, const ui::Rect& bounds, bool afterContent) const;
    void paintWithTransition(const ui::View& view, const ui::Rect& bounds, double alpha,
                             const ui::Layer::RunningTransition& running);
    SurfacePtr cropPreviousFrame(int x, int y, int width, int height) const;
    cairo_surface_t* beforePicture(const ui::View& view, const ui::Layer::RunningTransition& running, int x, int y,
                                   int width, int height);

    cairo_t* m_cr = nullptr;
    double m_scale = 1;
    cairo_surface_t* m_previousFrame = nullptr;
    PaintStats m_stats;
    ShadowPainter m_shadows;
    OcclusionMap m_occlusion;
    bool m_clearsUncovered = false;
    std::map<SnapshotKey, Snapshot> m_snapshots;
    std::unordered_set<const ui::View*> m_moving;
};

} // namespace render
