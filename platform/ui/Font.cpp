/*
 * Measures text by laying it out with TextLayout in this font, either unbounded or wrapped to a
 * width, truncating the tail when lines are limited.
 */
#include "platform/ui/Font.h"

#include "platform/ui/TextLayout.h"

namespace ui {

Size Font::sizeOfText(const std::string& text) const
{
    TextLayout::Options options;
    options.font = *this;
    options.numberOfLines = 0;
    return TextLayout(text, options).size();
}

Size Font::sizeOfText(const std::string& text, double maxWidth, int maxLines) const
{
    TextLayout::Options options;
    options.font = *this;
    options.width = maxWidth;
    options.numberOfLines = maxLines;
    options.lineBreak = maxLines > 0 ? LineBreakMode::TruncateTail : LineBreakMode::WordWrap;
    return TextLayout(text, options).size();
}

// The sample mixes Latin and CJK glyphs so the height covers both.
double Font::lineHeight() const { return sizeOfText("Ag漫").height; }

} // namespace ui
