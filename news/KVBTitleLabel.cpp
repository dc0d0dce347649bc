/*
 * Styles a strip title and scales it in proportion to how far its page is selected.
 */
#include "news/KVBTitleLabel.h"

KVBTitleLabel::KVBTitleLabel()
{
    setTextAlignment(ui::TextAlignment::Center);
    setFont(ui::Font::systemFont(kFontSize));
    setTextColor(ui::Color::white());
    setUserInteractionEnabled(true);
}

void KVBTitleLabel::setScale(double scale)
{
    m_scale = scale;
    setTextColor(ui::Color::white());
    // A scale of 0 gives 1×, 0.5 gives 1.1× and 1 gives 1.2×.
    double factor = 1 + kGrowth * scale;
    setTransform(ui::AffineTransform::scale(factor, factor));
}
