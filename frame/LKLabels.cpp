/*
 * Makes a label in the given frame, sets its font, colour and resizing, adds it to the parent, and
 * returns it so the caller can set its text.
 */
#include "frame/LKLabels.h"

std::shared_ptr<ui::Label> LKLabels::add(ui::View& parent, const ui::Rect& frame, const ui::Font& font,
                                         const ui::Color& color, unsigned resizing)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setAutoresizingMask(resizing);
    parent.addSubview(label);
    return label;
}
