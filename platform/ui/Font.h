#pragma once

#include "platform/ui/Geometry.h"

#include <string>

namespace ui {

// A font of the interface: the system face (a CJK-capable family, so Chinese texts,
// full-width punctuation and circled digits have glyphs) at a size in points, regular or bold.
// Measuring uses the same pango layout the painter draws with, so a label sized by a
// measure shows its whole text.
class Font {
public:
    static constexpr const char* kSystemFamily = "WenQuanYi Micro Hei";

    Font() = default;
    Font(std::string family, double pointSize, bool bold) : m_family(std::move(family)), m_size(pointSize), m_bold(bold) {}

    static Font systemFont(double pointSize) { return {kSystemFamily, pointSize, false}; }
    static Font boldSystemFont(double pointSize) { return {kSystemFamily, pointSize, true}; }

    const std::string& family() const { return m_family; }
    double pointSize() const { return m_size; }
    bool isBold() const { return m_bold; }

    // The size of `text` laid out on one line (no wrapping, line breaks kept as typed).
    Size sizeOfText(const std::string& text) const;
    // The size of `text` wrapped to `maxWidth`, at most `maxLines` lines (0: any number).
    Size sizeOfText(const std::string& text, double maxWidth, int maxLines = 0) const;
    // The height of one line of text in this font.
    double lineHeight() const;

    bool operator==(const Font&) const = default;

private:
    std::string m_family = kSystemFamily;
    double m_size = 17.0;
    bool m_bold = false;
};

} // namespace ui
