/*
 * Turns chained builder calls into a flat list of constraints and solves them into a frame against
 * the superview's size. A ConstraintMaker starts a fresh ConstraintItem for each attribute call,
 * and each item expands its chain into one Constraint per attribute. The maker then merges them so
 * the last word on an attribute wins. resolve() gathers the fixed values of each axis, and
 * solveAxis() picks a position and length from them. remake() places the view at once, then stores
 * the list as the view's layout rule unless that same rule is still installed.
 */
#include "platform/kit/Constraints.h"

#include "platform/ui/View.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace kit {

using Attribute = Constraint::Attribute;

// ---- ConstraintItem

ConstraintItem& ConstraintItem::add(Attribute attribute)
{
    m_attributes.push_back(attribute);
    return *this;
}

ConstraintItem& ConstraintItem::edges() { return left().right().top().bottom(); }

ConstraintItem& ConstraintItem::size() { return width().height(); }

ConstraintItem& ConstraintItem::center() { return centerX().centerY(); }

ConstraintItem& ConstraintItem::equalToSuperview()
{
    m_toSuperview = true;
    return *this;
}

// Gives width and height the same length.
ConstraintItem& ConstraintItem::equalTo(double length) { return equalTo(ui::Size{length, length}); }

ConstraintItem& ConstraintItem::equalTo(ui::Size size)
{
    m_toSuperview = false;
    m_length = size;
    return *this;
}

ConstraintItem& ConstraintItem::offset(double offset)
{
    m_offset = offset;
    return *this;
}

ConstraintItem& ConstraintItem::insets(const ui::EdgeInsets& insets)
{
    m_insets = insets;
    return *this;
}

std::vector<Constraint> ConstraintItem::constraints() const
{
    std::vector<Constraint> result;
    for (Attribute attribute : m_attributes) {
        Constraint c;
        c.attribute = attribute;
        c.toSuperview = m_toSuperview;
        bool isSize = attribute == Attribute::Width || attribute == Attribute::Height;
        // After equalTo(), edges and centres fall back to the superview with constant 0, so only
        // offset and insets move them: width().left().equalTo(50) gives Width 50 and Left 0.
        if (!m_toSuperview) {
            // A fixed length only means something for a size; an edge keeps the superview.
            if (!isSize) c.toSuperview = true;
            c.constant = attribute == Attribute::Width ? m_length.width : m_length.height;
            if (!isSize) c.constant = 0;
        }
        c.constant += m_offset;
        // Right and Bottom subtract their inset because resolve() counts them from the superview's
        // far edge: a Right inset of 10 in a 300-wide superview ends at 290.
        switch (attribute) {
        case Attribute::Left: c.constant += m_insets.left; break;
        case Attribute::Right: c.constant -= m_insets.right; break;
        case Attribute::Top: c.constant += m_insets.top; break;
        case Attribute::Bottom: c.constant -= m_insets.bottom; break;
        default: break;
        }
        result.push_back(c);
    }
    return result;
}

// ---- ConstraintMaker

ConstraintItem& ConstraintMaker::next()
{
    m_items.push_back(std::make_unique<ConstraintItem>());
    return *m_items.back();
}

std::vector<Constraint> ConstraintMaker::constraints() const
{
    std::vector<Constraint> all;
    for (auto& item : m_items) {
        for (const Constraint& c : item->constraints()) {
            // A later constraint of the same attribute replaces an earlier one.
            std::erase_if(all, [&](const Constraint& old) { return old.attribute == c.attribute; });
            all.push_back(c);
        }
    }
    return all;
}

// ---- Resolution

namespace {

struct Axis {
    std::optional<double> lead;
    std::optional<double> trail;
    std::optional<double> length;
    std::optional<double> centre;
};

// Position and length along one axis from what the constraints fix of it.
std::pair<double, double> solveAxis(const Axis& a, double position, double length)
{
    // Two edges win over any length or centre. Lead 10 and trail 290 give position 10, length 280;
    // a trail before the lead gives a negative length that resolve() clamps to 0.
    if (a.lead && a.trail) return {*a.lead, *a.trail - *a.lead};
    if (a.length) {
        if (a.lead) return {*a.lead, *a.length};
        if (a.trail) return {*a.trail - *a.length, *a.length};
        if (a.centre) return {*a.centre - *a.length / 2, *a.length};
        return {position, *a.length};
    }
    // An edge and a centre give twice their gap as the length: lead 20 and centre 150 give
    // position 20, length 260.
    if (a.lead && a.centre) return {*a.lead, 2 * (*a.centre - *a.lead)};
    if (a.trail && a.centre) return {*a.trail - 2 * (*a.trail - *a.centre), 2 * (*a.trail - *a.centre)};
    // Whatever stays unfixed keeps the current position or length.
    if (a.lead) return {*a.lead, length};
    if (a.trail) return {*a.trail - length, length};
    if (a.centre) return {*a.centre - length / 2, length};
    return {position, length};
}

} // namespace

ui::Rect Constraints::resolve(const std::vector<Constraint>& constraints, const ui::Rect& current, ui::Size superSize)
{
    Axis x, y;
    for (const Constraint& c : constraints) {
        double k = c.constant;
        switch (c.attribute) {
        case Attribute::Left: x.lead = k; break;
        case Attribute::Right: x.trail = superSize.width + k; break;
        case Attribute::CenterX: x.centre = superSize.width / 2 + k; break;
        // A Width that follows the superview is its width plus the constant; a fixed Width is the
        // constant alone.
        case Attribute::Width: x.length = c.toSuperview ? superSize.width + k : k; break;
        case Attribute::Top: y.lead = k; break;
        case Attribute::Bottom: y.trail = superSize.height + k; break;
        case Attribute::CenterY: y.centre = superSize.height / 2 + k; break;
        case Attribute::Height: y.length = c.toSuperview ? superSize.height + k : k; break;
        }
    }
    auto [px, w] = solveAxis(x, current.x(), current.width());
    auto [py, h] = solveAxis(y, current.y(), current.height());
    return {px, py, std::max(0.0, w), std::max(0.0, h)};
}

namespace {

// What remake() installed on a view: the constraints, and a token that lives exactly as long
// as the layout rule that holds it (so a rule replaced by someone else is noticed).
struct Installed {
    std::weak_ptr<ui::View> view;
    std::weak_ptr<const std::vector<Constraint>> rule;
};

std::unordered_map<const ui::View*, Installed>& installedRules()
{
    static std::unordered_map<const ui::View*, Installed> rules;
    return rules;
}

void place(ui::View& view, const std::vector<Constraint>& constraints)
{
    ui::View* superview = view.superview();
    if (!superview) return;
    ui::Rect frame = Constraints::resolve(constraints, view.frame(), superview->bounds().size);
    // Only a differing frame is set, so re-placing with unchanged constraints leaves the view
    // untouched.
    if (!(frame == view.frame())) view.setFrame(frame);
}

// True when the rule remake() installed earlier is still the view's rule, with these constraints.
bool alreadyInstalled(ui::View& view, const std::vector<Constraint>& constraints)
{
    auto& rules = installedRules();
    // Entries whose view is gone are pruned on each check so the static map drops stale addresses.
    std::erase_if(rules, [](const auto& entry) { return entry.second.view.expired(); });
    auto it = rules.find(&view);
    // A later view can reuse a freed address; comparing the live owner rejects such an entry.
    if (it == rules.end() || it->second.view.lock().get() != &view) return false;
    auto rule = it->second.rule.lock();
    // The weak rule expires once no copy of the closure that captured it remains, so a layout rule
    // set by other code since then fails here and the constraints are installed again.
    return rule && *rule == constraints && view.hasLayoutRule();
}

} // namespace

void Constraints::remake(ui::View& view, const Builder& build)
{
    ConstraintMaker maker;
    if (build) build(maker);
    std::vector<Constraint> constraints = maker.constraints();
    place(view, constraints);
    // Placing comes before this check so even a repeated remake applies the frame at once.
    if (alreadyInstalled(view, constraints)) return;

    auto shared = std::make_shared<const std::vector<Constraint>>(std::move(constraints));
    // A view not held by a shared pointer is not recorded, so every remake sets its rule again.
    if (auto owner = view.shared()) installedRules()[&view] = Installed{owner, shared};
    view.setLayoutRule([shared](ui::View& self) { place(self, *shared); });
}

} // namespace kit
