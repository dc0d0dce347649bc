#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace ui {

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// The one way text is laid out, for measuring (headless) and for painting (on the painter's
// cairo context): the same pango settings in both, with metric hinting off so that a width
// measured here is the width drawn at any scale.
class TextLayout {
public:
    struct Options {
        Font font;
        // <= 0: no width limit (one line per typed line).
        double width = 0;
        // 0: as many lines as the text needs.
        int numberOfLines = 1;
        TextAlignment alignment = TextAlignment::Left;
        LineBreakMode lineBreak = LineBreakMode::TruncateTail;
    };

    // Lays out on a private headless context (for measuring).
    TextLayout(const std::string& text, const Options& options);
    // Lays out for drawing on `cr` (the painter's context).
    TextLayout(cairo_t* cr, const std::string& text, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The logical size of the laid-out text, fractional.
    Size size() const;
    int lineCount() const;
    bool isEllipsized() const;
    PangoLayout* pangoLayout() const { return m_layout; }

private:
    void configure(const std::string& text, const Options& options);

    PangoLayout* m_layout = nullptr;
};

} // namespace ui
