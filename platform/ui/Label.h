#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

// Text in a font and colour, one line or several, truncated with an ellipsis when it does
// not fit. Labels take no touches unless switched on. Sublayers added to a label draw below
// its text.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode mode);

    // The options the painter lays the text out with inside `width`.
    TextLayout::Options layoutOptions(double width) const;
    // The size the text needs within `size.width` (a width <= 0 means unlimited).
    Size sizeThatFits(Size size) const override;

private:
    std::string m_text;
    Color m_textColor = Color::black();
    Font m_font = Font::systemFont(17);
    TextAlignment m_alignment = TextAlignment::Left;
    int m_lines = 1;
    LineBreakMode m_lineBreak = LineBreakMode::TruncateTail;
};

} // namespace ui
