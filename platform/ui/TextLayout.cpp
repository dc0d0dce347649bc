#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace ui {

namespace {

// Hinting snaps glyph advances to device pixels, which would make a measure at 1x differ
// from the drawing at 2x; both sides therefore lay out unhinted.
void applyFontOptions(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// One headless context per thread: pango's font maps are not shared across threads.
struct MeasureContext {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~MeasureContext()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

cairo_t* measureContext()
{
    thread_local MeasureContext context;
    return context.cr;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    default: return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

} // namespace

TextLayout::TextLayout(const std::string& text, const Options& options) : TextLayout(measureContext(), text, options) {}

TextLayout::TextLayout(cairo_t* cr, const std::string& text, const Options& options)
{
    m_layout = pango_cairo_create_layout(cr);
    applyFontOptions(pango_layout_get_context(m_layout));
    pango_layout_context_changed(m_layout);
    configure(text, options);
}

TextLayout::~TextLayout()
{
    if (m_layout) g_object_unref(m_layout);
}

void TextLayout::configure(const std::string& text, const Options& options)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, options.font.family().c_str());
    pango_font_description_set_weight(desc, options.font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size: one point of the font is one unit of the user space, whatever the dpi.
    pango_font_description_set_absolute_size(desc, options.font.pointSize() * PANGO_SCALE);
    pango_layout_set_font_description(m_layout, desc);
    pango_font_description_free(desc);

    pango_layout_set_text(m_layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_alignment(m_layout, pangoAlignment(options.alignment));
    if (options.width > 0) {
        pango_layout_set_width(m_layout, static_cast<int>(options.width * PANGO_SCALE));
        pango_layout_set_wrap(m_layout, options.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR
                                                                                       : PANGO_WRAP_WORD_CHAR);
        pango_layout_set_ellipsize(m_layout, ellipsizeMode(options.lineBreak));
        // A negative height counts lines: pango ellipsizes the last allowed line.
        // Without a limit pango would ellipsize at the first line.
        pango_layout_set_height(m_layout, options.numberOfLines > 0 ? -options.numberOfLines : G_MAXINT);
    }
}

Size TextLayout::size() const
{
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
}

int TextLayout::lineCount() const { return pango_layout_get_line_count(m_layout); }

bool TextLayout::isEllipsized() const { return pango_layout_is_ellipsized(m_layout); }

} // namespace ui
