#pragma once

#include "platform/ui/Label.h"

#include <memory>

// How the screens and cells make their labels: one font and colour, added to the view that
// holds it, its width following that view's unless the caller asks for other resizing.
class LKLabels {
public:
    static std::shared_ptr<ui::Label> add(ui::View& parent, const ui::Rect& frame, const ui::Font& font,
                                          const ui::Color& color, unsigned resizing = ui::AutoresizingFlexibleWidth);
};
