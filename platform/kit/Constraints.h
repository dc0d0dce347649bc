#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class View;
}

namespace kit {

// One edge, size or centre of a view and what it equals: the same attribute of the
// superview plus a constant, or (for width and height) the constant alone.
struct Constraint {
    enum class Attribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };
    Attribute attribute = Attribute::Left;
    bool toSuperview = true;
    double constant = 0;
    bool operator==(const Constraint&) const = default;
};

// A chain of attributes sharing one relation: make.left().right().bottom().equalToSuperview().
class ConstraintItem {
public:
    ConstraintItem& left() { return add(Constraint::Attribute::Left); }
    ConstraintItem& right() { return add(Constraint::Attribute::Right); }
    ConstraintItem& top() { return add(Constraint::Attribute::Top); }
    ConstraintItem& bottom() { return add(Constraint::Attribute::Bottom); }
    ConstraintItem& width() { return add(Constraint::Attribute::Width); }
    ConstraintItem& height() { return add(Constraint::Attribute::Height); }
    ConstraintItem& centerX() { return add(Constraint::Attribute::CenterX); }
    ConstraintItem& centerY() { return add(Constraint::Attribute::CenterY); }
    // All four edges; the size; both centre coordinates.
    ConstraintItem& edges();
    ConstraintItem& size();
    ConstraintItem& center();

    ConstraintItem& equalToSuperview();
    // Width and height only: a fixed length.
    ConstraintItem& equalTo(double length);
    ConstraintItem& equalTo(ui::Size size);
    // Moves every attribute of the chain by `offset` (right and down are positive).
    ConstraintItem& offset(double offset);
    // Edges only: each edge moved inwards by its inset.
    ConstraintItem& insets(const ui::EdgeInsets& insets);

    std::vector<Constraint> constraints() const;

private:
    ConstraintItem& add(Constraint::Attribute attribute);

    std::vector<Constraint::Attribute> m_attributes;
    bool m_toSuperview = true;
    ui::Size m_length;
    double m_offset = 0;
    ui::EdgeInsets m_insets;
};

// Collects the constraints of one view: each attribute call starts a new chain.
class ConstraintMaker {
public:
    ConstraintItem& left() { return next().left(); }
    ConstraintItem& right() { return next().right(); }
    ConstraintItem& top() { return next().top(); }
    ConstraintItem& bottom() { return next().bottom(); }
    ConstraintItem& width() { return next().width(); }
    ConstraintItem& height() { return next().height(); }
    ConstraintItem& centerX() { return next().centerX(); }
    ConstraintItem& centerY() { return next().centerY(); }
    ConstraintItem& edges() { return next().edges(); }
    ConstraintItem& size() { return next().size(); }
    ConstraintItem& center() { return next().center(); }

    std::vector<Constraint> constraints() const;

private:
    ConstraintItem& next();

    std::vector<std::unique_ptr<ConstraintItem>> m_items;
};

// Places views by constraints against their superview. remake() replaces a view's earlier
// constraints, sets its frame from them at once and keeps them as the view's layout rule, so
// every later layout pass of the superview places it again. Remaking the same constraints in
// every layout pass (as a layoutSubviews override does) asks for no further pass.
class Constraints {
public:
    using Builder = std::function<void(ConstraintMaker&)>;

    static void remake(ui::View& view, const Builder& build);

    // The frame the constraints give a view whose frame is now `current`, inside a superview
    // of `superSize`. Attributes left open keep the current value.
    static ui::Rect resolve(const std::vector<Constraint>& constraints, const ui::Rect& current, ui::Size superSize);
};

} // namespace kit
