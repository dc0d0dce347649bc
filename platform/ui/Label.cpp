/*
 * Holds a label's text and its layout settings. Every setter marks the view for redisplay.
 * layoutOptions turns those settings into the TextLayout options used for painting. sizeThatFits
 * measures with the same options, except that a one-line label is measured with no width limit.
 */
#include "platform/ui/Label.h"

namespace ui {

Label::Label() : Label(Rect{}) {}

Label::Label(const Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text)
{
    // Setting the same text again does not trigger a redraw.
    if (text == m_text) return;
    m_text = std::move(text);
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, which means as many lines as needed.
    m_lines = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreak = mode;
    setNeedsDisplay();
}

TextLayout::Options Label::layoutOptions(double width) const
{
    TextLayout::Options options;
    options.font = m_font;
    options.width = width;
    options.numberOfLines = m_lines;
    options.alignment = m_alignment;
    options.lineBreak = m_lineBreak;
    return options;
}

Size Label::sizeThatFits(Size size) const
{
    // Empty text measures as zero size and never reaches TextLayout.
    if (m_text.empty()) return {0, 0};
    // One-line labels measure unbounded: their natural width.
    double width = m_lines == 1 ? 0 : size.width;
    TextLayout::Options options = layoutOptions(width);
    // A one-line label is measured with Clip in place of its own break mode. Together with the
    // unlimited width, this gives the width of the whole line.
    if (m_lines == 1) options.lineBreak = LineBreakMode::Clip;
    return TextLayout(m_text, options).size();
}

} // namespace ui
