#include "platform/render/DamageTracker.h"

#include "platform/render/LayerPainter.h"
#include "platform/render/Placement.h"
#include "platform/render/ShadowPainter.h"
#include "platform/render/ViewContentPainter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace render {

RegionPtr DamageTracker::collect(const ui::View& root, double scale, int width, int height,
                                 const std::unordered_set<const ui::View*>& moving)
{
    ++m_frame;
    m_inMotion = false;
    m_sampled.clear();
    m_shifts.clear();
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
        for (const Shift& shift : m_shifts) addDamage(DeviceRect::offset(entry.second.extent, shift.dx, shift.dy));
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
    std::optional<Shift> shift = shiftOf(place, extent, walk);
    bool wholeSubtree = note(place, extent, walk, shift.has_value());
    Walk inner = walk;
    inner.shiftable = walk.shiftable && place.alpha() >= 1 && ViewContentPainter::subviewAlpha(view) >= 1 &&
                      view.layer().borderWidth() <= 0 && view.layer().runningTransitions().empty() &&
                      !ViewContentPainter::drawsOverSubviews(view) && place.contentShadowReach() == 0;
    std::size_t shiftIndex = m_shifts.size();
    if (shift) {
        damageExposed(place, walk.clip, shift->kept);
        m_shifts.push_back(*shift);
        inner.kept = shift->kept;
        inner.dx = shift->dx;
        inner.dy = shift->dy;
        inner.shiftable = false;
    }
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
    if (shift) m_shifts[shiftIndex].open = false;
    if (wholeSubtree) addDamage(all);
    noteSubtree(place, all, walk);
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

bool DamageTracker::note(const Placement& place, const cairo_rectangle_int_t& extent, const Walk& walk, bool shifted)
{
    const ui::View& view = place.view();
    double alpha = place.alpha();
    bool changing = view.hasRunningAnimations() || !view.layer().runningTransitions().empty() ||
                    m_moving->contains(&view);
    if (changing) m_inMotion = true;
    auto [it, added] = m_records.try_emplace(&view);
    Record& record = it->second;
    double subviewAlpha = ViewContentPainter::subviewAlpha(view);
    // A scroll asks for a redraw, but a scroll view that only moved its content looks the same.
    bool restamped = record.stamp != view.displayStamp() && !shifted;
    bool redrawn = added || restamped;
    // Inside a scrolled view the old pixels moved; only where they were kept do they count.
    DeviceRect::Rect was = DeviceRect::offset(record.extent, walk.dx, walk.dy);
    bool moved = !DeviceRect::same(DeviceRect::intersect(was, walk.kept), DeviceRect::intersect(extent, walk.kept));
    if (redrawn || changing || record.changing || record.alpha != alpha || moved) {
        addDamage(was);
        addDamage(extent);
    }
    if (ViewContentPainter::drawsContent(view) || LayerPainter::drawsAnything(view.layer(), view.presentationBackgroundColor())) {
        damageOverShifts(record.extent, extent);
    }
    // A view's redraw may change how its subviews show (a pressed button shades its picture).
    bool wholeSubtree = !added && (restamped || record.subviewAlpha != subviewAlpha ||
                                   record.order != view.orderStamp());
    record = {extent, record.all, record.shadowGroup, view.displayStamp(), view.orderStamp(), alpha, subviewAlpha,
              changing, m_frame, place.matrix(), view.presentationBackgroundColor()};
    return wholeSubtree;
}

void DamageTracker::damageExposed(const Placement& place, const DeviceRect::Rect& clip, const DeviceRect::Rect& kept)
{
    // What the scrolled view shows outside the moved pixels: the strip that came into view, and
    // its edges where they fall inside pixels.
    DeviceRect::Rect shown = DeviceRect::intersect(DeviceRect::touched(place.matrix(), place.bounds()), clip);
    RegionPtr exposed(cairo_region_create_rectangle(&shown));
    cairo_region_subtract_rectangle(exposed.get(), &kept);
    cairo_region_union(m_damage, exposed.get());
}

void DamageTracker::damageOverShifts(const DeviceRect::Rect& was, const DeviceRect::Rect& extent)
{
    // A view painted over a scrolled one had its pixels moved along with the scrolled content.
    for (const Shift& shift : m_shifts) {
        if (shift.open) continue;
        addDamage(DeviceRect::intersect(extent, shift.kept));
        addDamage(DeviceRect::intersect(DeviceRect::offset(was, shift.dx, shift.dy), shift.kept));
    }
}

std::optional<DamageTracker::Shift> DamageTracker::shiftOf(const Placement& place, const DeviceRect::Rect& extent,
                                                           const Walk& walk) const
{
    const ui::View& view = place.view();
    const ui::Layer& layer = view.layer();
    auto* scrollView = dynamic_cast<const ui::ScrollView*>(&view);
    if (!scrollView || ViewContentPainter::showsIndicators(*scrollView) || !walk.shiftable || !view.clipsToBounds() || place.alpha() < 1 || !DeviceRect::upright(place.matrix())) {
        return std::nullopt;
    }
    // The view covers all of its place with one colour and draws nothing of its own over it.
    ui::Color background = view.presentationBackgroundColor();
    if (background.isPattern() || background.alpha() < 1 || layer.cornerRadius() > 0 || layer.borderWidth() > 0 ||
        !layer.sublayers().empty() || ShadowPainter::casts(layer) || view.hasRunningAnimations() ||
        !layer.runningTransitions().empty() || m_moving->contains(&view)) {
        return std::nullopt;
    }
    auto found = m_records.find(&view);
    if (found == m_records.end()) return std::nullopt;
    const Record& record = found->second;
    const cairo_matrix_t& now = place.matrix();
    const cairo_matrix_t& then = record.matrix;
    // What a scroll view draws itself besides its background are the indicators, which show
    // only while it moves; a scroll view asks for a redraw whenever it scrolls.
    if (record.changing || !(record.background == background) || record.alpha != place.alpha() ||
        !DeviceRect::same(record.extent, extent) || now.xx != then.xx || now.yy != then.yy) {
        return std::nullopt;
    }
    double dx = now.x0 - then.x0, dy = now.y0 - then.y0;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(dx) || !whole(dy) || (std::round(dx) == 0 && std::round(dy) == 0)) return std::nullopt;
    Shift shift{DeviceRect::kNothing, static_cast<int>(std::round(dx)), static_cast<int>(std::round(dy))};
    DeviceRect::Rect shown = DeviceRect::intersect(DeviceRect::covered(now, place.bounds()), walk.clip);
    shift.kept = DeviceRect::intersect(shown, DeviceRect::offset(shown, shift.dx, shift.dy));
    if (DeviceRect::isEmpty(shift.kept)) return std::nullopt;
    return shift;
}

void DamageTracker::noteSubtree(const Placement& place, const DeviceRect::Rect& all, const Walk& walk)
{
    Record& record = m_records[&place.view()];
    DeviceRect::Rect group = place.contentShadowGroup();
    if (!DeviceRect::same(DeviceRect::offset(record.shadowGroup, walk.dx, walk.dy), group)) {
        addDamage(DeviceRect::offset(record.all, walk.dx, walk.dy));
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
