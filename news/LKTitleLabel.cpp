/*
 * Sets up the label's look and switches its colour from the selection scale.
 */
#include "news/LKTitleLabel.h"

#include "data/LKColors.h"

LKTitleLabel::LKTitleLabel(const ui::Rect& frame) : ui::Label(frame)
{
    setTextAlignment(ui::TextAlignment::Center);
    setFont(ui::Font::systemFont(kFontSize));
    setTextColor(LKColors::inactiveGrey());
    setBackgroundColor(ui::Color::clear());
    // Interaction must be enabled so that a tap recognizer on the label receives taps.
    setUserInteractionEnabled(true);
}

void LKTitleLabel::setScale(double scale)
{
    m_scale = scale;
    // Only exactly 1.0 turns the label red, so a mid-swipe scale such as 0.99 stays grey.
    setTextColor(scale == 1.0 ? LKColors::brandRed() : LKColors::inactiveGrey());
}
