#include "platform/render/DamageTracker.h"

#include "platform/render/LayerPainter.h"
#include "platform/render/Placement.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace render {

RegionPtr DamageTracker::collect(const ui::View& root, double scale, int width, int height,
                                 const std::unordered_set<const ui::View*>& moving)
{
    ++m_frame;
    m_inMotion = false;
    m_sampled.clear();
    m_moving = &moving;
    RegionPtr damage(cairo_region_create());
    m_damage = damage.get();
    cairo_rectangle_int_t canvas{0, 0, width, height};
    m_canvas = canvas;
    cairo_matrix_t origin;
    cairo_matrix_init_scale(&origin, scale, scale);
    Placement place = Placement::ofRoot(root, origin);
    if (place.shows()) {
        if (root.hasRunningAnimations()) m_inMotion = true;
        visit(place, Walk{canvas});
    }
    // Views that went away leave their place to what was beneath them.
    std::erase_if(m_records, [this](const auto& entry) {
        if (entry.second.frame == m_frame) return false;
        addDamage(entry.second.extent);
        return true;
    });
    cairo_region_intersect_rectangle(m_damage, &canvas);
    if (cairo_region_num_rectangles(m_damage) > kMaxRectangles) {
        cairo_rectangle_int_t all;
        cairo_region_get_extents(m_damage, &all);
        damage.reset(cairo_region_create_rectangle(&all));
    }
    m_damage = nullptr;
    m_moving = nullptr;
    return damage;
}

DeviceRect::Rect DamageTracker::visit(const Placement& place, const Walk& walk)
{
    using namespace DeviceRect;
    const ui::View& view = place.view();
    Rect box = place.box();
    Rect extent = intersect(box, walk.clip);
    if (walk.shadowReach > 0) {
        // Inside a view that casts the shadow of its content, a change moves that shadow too.
        extent = unite(extent, intersect(inflate(intersect(box, walk.groupClip), walk.shadowReach), walk.shadowClip));
    }
    bool wholeSubtree = note(view, extent, place.alpha());
    Walk inner = walk;
    if (view.clipsToBounds()) {
        Rect bounds = touched(place.matrix(), place.bounds());
        inner.clip = intersect(walk.clip, bounds);
        inner.groupClip = intersect(walk.groupClip, bounds);
    }
    if (int reach = place.contentShadowReach()) {
        // The content is painted whole for its shadow, inside the group whatever clips outside it.
        if (walk.shadowReach == 0) inner.shadowClip = walk.clip;
        inner.groupClip = kUnbounded;
        inner.shadowReach = walk.shadowReach + reach;
    }
    // A subview inside a content's shadow matters wherever that shadow reaches.
    Rect reachable = inner.shadowReach > 0 ? inflate(inner.shadowClip, inner.shadowReach) : inner.clip;
    Rect all = extent;
    bool outerSamples = std::exchange(m_subtreeSamples, false);
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        if (sub->hasRunningAnimations()) m_inMotion = true;
        Placement subPlace = Placement::ofSubview(*sub, place.matrix());
        if (!subPlace.outside(reachable)) all = unite(all, visit(subPlace, inner));
    }
    if (wholeSubtree) addDamage(all);
    noteSubtree(place, all);
    bool samples = noteSampling(place, extent, m_subtreeSamples);
    m_subtreeSamples = outerSamples || samples || m_subtreeSamples;
    return all;
}

bool DamageTracker::noteSampling(const Placement& place, const DeviceRect::Rect& extent, bool subtreeSamples)
{
    const ui::View& view = place.view();
    bool samples = LayerPainter::samplesPictures(view.layer(), view.presentationBackgroundColor(), place.matrix(),
                                                 place.bounds()) ||
                   ViewContentPainter::samplesPictures(view, place.bounds(), place.matrix());
    // A group holding what the view draws (for its alpha or its content's shadow) is sized to
    // all of it that the canvas shows, and the pictures sampled into it are placed from there.
    bool shadow = place.contentShadowReach() > 0;
    bool group = shadow || place.alpha() < 1.0 || ViewContentPainter::subviewAlpha(view) < 1.0;
    if (group && (samples || subtreeSamples)) {
        // The content of a shadow that sticks out of its view is gathered from the canvas's corner.
        bool fromCorner = shadow && !Placement::shadowedArea(view, place.bounds());
        DeviceRect::Rect area = place.area();
        m_sampled.push_back(DeviceRect::intersect(fromCorner ? DeviceRect::fromCorner(m_canvas, area) : area, m_canvas));
    } else if (samples) {
        m_sampled.push_back(extent);
    }
    return samples;
}

bool DamageTracker::note(const ui::View& view, const cairo_rectangle_int_t& extent, double alpha)
{
    bool changing = view.hasRunningAnimations() || !view.layer().runningTransitions().empty() ||
                    m_moving->contains(&view);
    if (changing) m_inMotion = true;
    auto [it, added] = m_records.try_emplace(&view);
    Record& record = it->second;
    double subviewAlpha = ViewContentPainter::subviewAlpha(view);
    bool redrawn = added || record.stamp != view.displayStamp();
    if (redrawn || changing || record.changing || record.alpha != alpha || !DeviceRect::same(record.extent, extent)) {
        addDamage(record.extent);
        addDamage(extent);
    }
    // A view's redraw may change how its subviews show (a pressed button shades its picture).
    bool wholeSubtree = !added && (record.stamp != view.displayStamp() || record.subviewAlpha != subviewAlpha ||
                                   record.order != view.orderStamp());
    record = {extent, record.all, record.shadowGroup, view.displayStamp(), view.orderStamp(), alpha, subviewAlpha,
              changing, m_frame};
    return wholeSubtree;
}

void DamageTracker::noteSubtree(const Placement& place, const DeviceRect::Rect& all)
{
    Record& record = m_records[&place.view()];
    DeviceRect::Rect group = place.contentShadowGroup();
    if (!DeviceRect::same(record.shadowGroup, group)) {
        addDamage(record.all);
        addDamage(all);
    }
    record.all = all;
    record.shadowGroup = group;
}

void DamageTracker::addDamage(const cairo_rectangle_int_t& rect)
{
    if (!DeviceRect::isEmpty(rect)) cairo_region_union_rectangle(m_damage, &rect);
}

} // namespace render
