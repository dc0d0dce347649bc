/*
 * Records, for one paint pass, the device-pixel rectangles that opaque views will paint, in paint
 * order, and answers what is covered by everything painted after a given step. `build` walks the
 * placement tree depth-first as the painter does, numbering every visited view in `m_order` and
 * appending occluders. It then precomputes suffix unions, so each `coverAfter` query is a binary
 * search plus one lookup. The painter builds the map at the start of a pass and clears it at the
 * end. The regions are created here and destroyed in `clear`.
 */
#include "platform/render/OcclusionMap.h"

#include "platform/render/ImagePainter.h"
#include "platform/render/Placement.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <tuple>

namespace render {

namespace {

bool opaqueBackground(const ui::View& view)
{
    // Only a plain colour with full alpha and square corners counts. A pattern may have
    // transparent pixels.
    ui::Color color = view.presentationBackgroundColor();
    return !color.isClear() && !color.isPattern() && color.alpha() >= 1.0 && view.layer().cornerRadius() <= 0;
}

// The rectangle an opaque picture fills in its view, if the view shows one as it is.
const std::shared_ptr<ui::Image>* opaquePicture(const ui::View& view)
{
    // Image views that are a Button's subview are left out, as are images that are not opaque and
    // images drawn with a template tint.
    auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
    if (!imageView || dynamic_cast<const ui::Button*>(view.superview())) return nullptr;
    const auto& image = imageView->currentImage();
    if (!image || !image->isOpaque() || ViewContentPainter::templateTint(*imageView, *image)) return nullptr;
    return &image;
}

} // namespace

OcclusionMap::OcclusionMap() = default;

// Frees every suffix region through `clear`.
OcclusionMap::~OcclusionMap() { clear(); }

void OcclusionMap::clear()
{
    for (cairo_region_t* region : m_suffix) cairo_region_destroy(region);
    m_suffix.clear();
    m_occluders.clear();
    m_order.clear();
    m_next = 0;
}

void OcclusionMap::build(const Placement& root, const cairo_rectangle_int_t& canvas)
{
    // If the root does not show, no occluders are added, m_suffix stays empty and every query
    // returns null.
    clear();
    if (root.shows()) visit(root, canvas);
    cairo_region_t* running = cairo_region_create();
    m_suffix.resize(m_occluders.size());
    // Built back to front, so m_suffix[i] is the union of occluders i to the end. For rectangles
    // A, B and C: m_suffix[2] = C, m_suffix[1] = B ∪ C and m_suffix[0] = A ∪ B ∪ C. Each entry is
    // a separate copy that `clear` destroys.
    for (std::size_t i = m_occluders.size(); i-- > 0;) {
        cairo_region_union_rectangle(running, &m_occluders[i].rect);
        m_suffix[i] = cairo_region_copy(running);
    }
    cairo_region_destroy(running);
}

void OcclusionMap::visit(const Placement& place, const cairo_rectangle_int_t& clip)
{
    const ui::View& view = place.view();
    // The number is assigned before any early return, so every visited view can be looked up.
    // Because numbers rise in visit order and a view's background is added before its picture,
    // m_occluders stays sorted by (order, content), which coverAfter's binary search needs.
    int order = m_next++;
    m_order[&view] = order;
    const cairo_matrix_t& matrix = place.matrix();
    // Whatever shows through, moves by a transition or is turned is no cover, nor is anything in it.
    bool solid = place.alpha() >= 1.0 && view.layer().runningTransitions().empty() && DeviceRect::upright(matrix);
    // Returning here also skips the subviews, so they get no order and coverAfter returns null for
    // them, which makes the painter draw them in full.
    if (!solid) return;
    const ui::Rect& bounds = place.bounds();
    if (opaqueBackground(view)) add(order, false, DeviceRect::covered(matrix, bounds), clip);
    cairo_rectangle_int_t inner = clip;
    if (view.clipsToBounds()) {
        // Rounded corners clip more than the bounds; what lies inside them covers nothing sure.
        if (view.layer().cornerRadius() > 0) return;
        // Only the picture and the subviews are cut to the view's own bounds. The view's
        // background uses the outer clip.
        inner = DeviceRect::intersect(clip, DeviceRect::touched(matrix, bounds));
    }
    if (const auto* picture = opaquePicture(view)) {
        auto* imageView = static_cast<const ui::ImageView*>(&view);
        ui::Rect rect = ImagePainter::placement((*picture)->size(), bounds, imageView->contentMode());
        add(order, true, DeviceRect::covered(matrix, rect), inner);
    }
    // Under a translucent subview group nothing below can cover anything, so the subtree is not
    // walked.
    if (ViewContentPainter::subviewAlpha(view) < 1.0) return;
    for (const auto& sub : view.subviews()) {
        Placement subPlace = Placement::ofSubview(*sub, matrix);
        // A subview wholly outside the clip is not visited, matching the painter, which skips it
        // as well.
        if (!subPlace.outside(inner)) visit(subPlace, inner);
    }
}

void OcclusionMap::add(int order, bool content, const cairo_rectangle_int_t& rect, const cairo_rectangle_int_t& clip)
{
    cairo_rectangle_int_t shown = DeviceRect::intersect(clip, rect);
    // Cover is cut to the clip, and an empty result is dropped so that no zero-area occluder is
    // stored.
    if (!DeviceRect::isEmpty(shown)) m_occluders.push_back({order, content, shown});
}

// upper_bound finds the first occluder strictly after (order, content). With content false it
// skips the view's own background but includes its picture; with content true it skips both.
// Example: occluders (3, false), (3, true) and (5, false). For view 3 with content false the
// result is m_suffix[1], which is the picture ∪ view 5.
const cairo_region_t* OcclusionMap::coverAfter(const ui::View& view, bool content) const
{
    auto found = m_order.find(&view);
    if (found == m_order.end()) return nullptr;
    auto key = std::make_tuple(found->second, content);
    auto it = std::upper_bound(m_occluders.begin(), m_occluders.end(), key, [](const auto& k, const Occluder& o) {
        return k < std::make_tuple(o.order, o.content);
    });
    if (it == m_occluders.end()) return nullptr;
    return m_suffix[static_cast<std::size_t>(it - m_occluders.begin())];
}

const cairo_region_t* OcclusionMap::coverOfAll() const { return m_suffix.empty() ? nullptr : m_suffix.front(); }

bool OcclusionMap::covers(const cairo_region_t* cover, const cairo_rectangle_int_t& rect)
{
    // An empty rectangle counts as covered, so nothing is drawn for it. A null cover covers no
    // non-empty rectangle.
    if (rect.width <= 0 || rect.height <= 0) return true;
    return cover && cairo_region_contains_rectangle(cover, &rect) == CAIRO_REGION_OVERLAP_IN;
}

} // namespace render
