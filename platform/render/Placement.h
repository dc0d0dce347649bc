#pragma once

#include "platform/render/DeviceRect.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

#include <optional>

namespace ui {
class View;
}

namespace render {

// Where one view of a tree shows at this moment, worked out the same way by every walk over the
// tree (painting, occlusion, damage): its presentation bounds and alpha, the matrix from its
// bounds' space to device pixels, the device pixels it draws on itself, and whether it and its
// subviews can show inside a clip at all. A walk that skips a view another walk paints would
// leave stale pixels on screen, so none of them works these out on its own.
class Placement {
public:
    // The root of a walk: its bounds' top-left corner at the origin of `origin` (points to device
    // pixels), unmoved by its own centre and transform.
    static Placement ofRoot(const ui::View& root, const cairo_matrix_t& origin);
    // A subview of a view whose bounds' space maps to device pixels by `parent`.
    static Placement ofSubview(const ui::View& view, const cairo_matrix_t& parent);

    const ui::View& view() const { return *m_view; }
    // False when the view shows nothing: hidden, fully transparent, or flattened by its transform.
    bool shows() const { return m_shows; }
    const ui::Rect& bounds() const { return m_bounds; }
    double alpha() const { return m_alpha; }
    // Maps the view's bounds' space to device pixels.
    const cairo_matrix_t& matrix() const { return m_matrix; }
    // The device pixels the view draws on itself, its subviews aside (its content, sublayers and
    // shadow), with one more all round for antialiased edges.
    const DeviceRect::Rect& box() const { return m_box; }
    // Whether nothing of the view, nor of its subviews, can show within `clip` (device pixels):
    // a view that does not clip still shows subviews that stick out of it.
    bool outside(const DeviceRect::Rect& clip) const;
    // How far, in device pixels, the shadow of the view's content reaches (0 when it casts none).
    int contentShadowReach() const;
    // The device pixels the view and its subviews may draw on.
    DeviceRect::Rect area() const;
    // The same for a view shown over `bounds` with `matrix` as its bounds' space.
    static DeviceRect::Rect areaOf(const ui::View& view, const ui::Rect& bounds, const cairo_matrix_t& matrix);

    // The device pixels the content of a view casting the shadow of its content is painted in,
    // for that shadow (nothing for another view). The shadow is worked out from them.
    DeviceRect::Rect contentShadowGroup() const;
    // Where, in the bounds' space, the content of a view casting the shadow of its content is
    // painted: its bounds with the shadow's reach when nothing of it sticks out, else nothing
    // (all of what it draws).
    static std::optional<ui::Rect> shadowedArea(const ui::View& view, const ui::Rect& bounds);

    // Whether the view casts the shadow of whatever it shows (its layer has a shadow but neither
    // an outline for it nor a background), its subviews included.
    static bool castsContentShadow(const ui::View& view);

    // Moves a context whose matrix is the superview's (`parent` or `origin` above) into the view's
    // bounds' space; the context's matrix is then matrix(), reached by the same steps.
    void enter(cairo_t* cr) const;

private:
    Placement(const ui::View& view, const ui::Rect& bounds);
    void measure();

    const ui::View* m_view;
    bool m_root = false;
    ui::Rect m_bounds;
    ui::Point m_center;
    ui::AffineTransform m_transform;
    double m_alpha = 0;
    bool m_shows = false;
    cairo_matrix_t m_matrix{};
    DeviceRect::Rect m_box = DeviceRect::kNothing;
};

} // namespace render
