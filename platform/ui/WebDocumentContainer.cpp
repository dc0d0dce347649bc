/*
 * Answers litehtml's container callbacks for WebDocument. Text is split into words or larger
 * pieces, then measured and drawn with pango through TextLayout. Boxes, borders, backgrounds and
 * list markers are drawn with cairo onto the context passed as hdc. Pictures live in one map keyed
 * by absolute URL: load_image records each URL once, setImageSize and setImage fill in sizes and
 * pixels, and get_image_size and draw_background read them back. Clips pushed by set_clip are
 * reapplied by every drawing call, and a deadline set by the document makes checkDeadline throw
 * LayoutTimeout.
 */
#include "platform/ui/WebDocumentContainer.h"

#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/WebTimedElement.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <url.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// CSS weights from 600 up are drawn bold.
constexpr int kBoldWeight = 600;
// Used by pt_to_px: 12pt becomes 16.
constexpr double kPointsPerCssPoint = 96.0 / 72.0;
constexpr double kMarkerShrink = 0.4;

cairo_t* context(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

void setColor(cairo_t* cr, const litehtml::web_color& c)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Reads one UTF-8 sequence starting at `i`; returns its code point and moves `i` past it.
char32_t nextCodePoint(const std::string& text, std::size_t& i)
{
    // The lead byte gives the length and its low bits; each continuation byte adds six bits.
    // Example: C3 A9 gives 0xE9. A stray continuation byte reads as one byte with its own value,
    // and a sequence cut off by the end of text stops there.
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    std::size_t end = std::min(text.size(), i + static_cast<std::size_t>(length));
    for (std::size_t k = i + 1; k < end; ++k) code = (code << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    i = end;
    return code;
}

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Scripts written without blanks between words: a line may break after any of their characters.
bool breaksAfterEach(char32_t c)
{
    // These ranges cover CJK ideographs and radicals, Hangul syllables, compatibility ideographs
    // and forms, fullwidth forms, and the supplementary ideograph planes.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isClosingPunctuation(char32_t c)
{
    switch (c) {
    case U'、': case U'。': case U'，': case U'；': case U'：': case U'？': case U'！': case U'）': case U'」':
    case U'』': case U'》': case U'〉': case U'】': case U'〕': case U'”': case U'’': case U'…': case U'～':
        return true;
    default: return false;
    }
}

bool isOpeningPunctuation(char32_t c)
{
    switch (c) {
    case U'（': case U'「': case U'『': case U'《': case U'〈': case U'【': case U'〔': case U'“': case U'‘':
        return true;
    default: return false;
    }
}

// Characters after which a long run (an address) breaks best.
bool isRunBreak(char32_t c) { return c == '/' || c == '.' || c == '-' || c == '?' || c == '&' || c == '=' || c == '_'; }

} // namespace

WebDocumentContainer::WebDocumentContainer(Hooks hooks) : m_hooks(std::move(hooks)) {}

WebDocumentContainer::~WebDocumentContainer() = default;

void WebDocumentContainer::setViewport(int width, int height)
{
    m_viewportWidth = width;
    m_viewportHeight = height;
}

void WebDocumentContainer::setImageSize(const std::string& url, Size size) { m_pictures[url].size = size; }

void WebDocumentContainer::setImage(const std::string& url, std::shared_ptr<const ui::Image> image)
{
    m_pictures[url].image = std::move(image);
}

const WebDocumentContainer::Picture* WebDocumentContainer::pictureFor(const std::string& url) const
{
    auto it = m_pictures.find(url);
    return it == m_pictures.end() ? nullptr : &it->second;
}

std::string WebDocumentContainer::resolve(const std::string& reference, const std::string& base) const
{
    const std::string& from = base.empty() ? m_baseURL : base;
    if (from.empty()) return reference;
    return litehtml::resolve(litehtml::url(from), litehtml::url(reference)).string();
}

void WebDocumentContainer::splitWords(const std::string& text, const std::function<void(const std::string&)>& onWord,
                                      const std::function<void(const std::string&)>& onSpace)
{
    // Emits Latin-style words whole and each CJK character as its own piece, with its punctuation
    // attached. Example: "你好。" gives "你" and "好。", and "（注）" gives one piece. Each blank is
    // reported separately through onSpace.
    std::string word;
    // Counts code points of the current word, not bytes; it resets whenever the word is emitted.
    std::size_t runLength = 0;
    // A CJK character waits here so that closing punctuation can join it: no line starts with
    // "。". Opening punctuation waits for the character it belongs to, so none ends a line.
    std::string character;
    std::string opening;
    auto flushWord = [&] {
        if (!word.empty()) onWord(word);
        word.clear();
        runLength = 0;
    };
    auto flushCharacter = [&] {
        if (!character.empty()) onWord(character);
        character.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        char32_t c = nextCodePoint(text, i);
        // The raw UTF-8 bytes of this one code point.
        std::string piece = text.substr(start, i - start);
        if (isBlank(c)) {
            flushCharacter();
            flushWord();
            // Opening punctuation with nothing after it before a blank goes out alone.
            if (!opening.empty()) onWord(std::exchange(opening, {}));
            onSpace(piece);
        } else if (isClosingPunctuation(c)) {
            // Closing punctuation joins the pending CJK character, else the word. At the start of
            // text it begins a new piece with any pending opening punctuation.
            if (!character.empty()) {
                character += piece;
            } else if (!word.empty()) {
                word += piece;
            } else {
                character = std::exchange(opening, {}) + piece;
            }
        } else if (isOpeningPunctuation(c)) {
            flushCharacter();
            flushWord();
            opening += piece;
        } else if (breaksAfterEach(c)) {
            flushCharacter();
            flushWord();
            character = std::exchange(opening, {}) + piece;
        } else {
            // A pending CJK character goes out first, so "字a" splits into "字" and "a".
            flushCharacter();
            word += std::exchange(opening, {}) + piece;
            ++runLength;
            // A run this long is no word a reader would keep whole: let it break.
            if (runLength >= kLongRun || (runLength >= kLongRun / 2 && isRunBreak(c))) flushWord();
        }
    }
    // Pending pieces go out at the end in order: character, then word, then lone opening
    // punctuation.
    flushCharacter();
    flushWord();
    if (!opening.empty()) onWord(opening);
}

void WebDocumentContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                                      const std::function<void(const litehtml::tchar_t*)>& on_space)
{
    // The document sets a minimum above one only for large pages. Blanks then live inside the
    // pieces and are never reported to litehtml as spaces. Null text is treated as empty.
    if (m_minimumPieceBytes > 1) {
        splitIntoPieces(text ? text : "", [&](const std::string& piece) { on_word(piece.c_str()); });
        return;
    }
    splitWords(text ? text : "", [&](const std::string& word) { on_word(word.c_str()); },
               [&](const std::string& space) { on_space(space.c_str()); });
}

void WebDocumentContainer::splitIntoPieces(const std::string& text,
                                           const std::function<void(const std::string&)>& onPiece) const
{
    std::string piece;
    // A piece goes out as soon as it reaches the minimum, so every piece but the last is at least
    // that long and may run past it by one word.
    auto grow = [&](const std::string& part) {
        piece += part;
        if (piece.size() < m_minimumPieceBytes) return;
        onPiece(piece);
        piece.clear();
    };
    // The blanks go inside the pieces, each run of them as one space.
    auto blank = [&](const std::string&) {
        // Leading blanks of a piece are dropped and runs collapse to one space. The space itself
        // may complete a piece, so a piece can end with a blank.
        if (!piece.empty() && piece.back() != ' ') grow(" ");
    };
    splitWords(text, grow, blank);
    // A remainder below the minimum still goes out.
    if (!piece.empty()) onPiece(piece);
}

litehtml::uint_ptr WebDocumentContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                                     litehtml::font_style italic, unsigned int decoration,
                                                     litehtml::font_metrics* fm)
{
    // Owned through litehtml's handle until delete_font. The family argument is ignored, and the
    // size is at least 1.
    auto font = new WebFont;
    font->font = ui::Font(ui::Font::kSystemFamily, std::max(1, size), weight >= kBoldWeight);
    font->italic = italic == litehtml::fontStyleItalic;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    font->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
    // The sample mixes a tall letter, a descender and a CJK glyph so lines fit both scripts.
    // Example: height 20.4 and baseline 15.2 give ascent 16 and descent 6.
    ui::TextLayout sample("Ag漫", {font->font});
    double height = sample.size().height;
    font->baseline = pango_layout_get_baseline(sample.pangoLayout()) / static_cast<double>(PANGO_SCALE);
    font->ascent = static_cast<int>(std::ceil(font->baseline));
    font->descent = static_cast<int>(std::ceil(height - font->baseline));
    if (fm) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        // The x-height is taken as half the line height of "x".
        fm->x_height = static_cast<int>(std::lround(ui::TextLayout("x", {font->font}).size().height / 2));
        // Spaces are drawn when a line runs under or through the text.
        fm->draw_spaces = font->underline || font->lineThrough;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void WebDocumentContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<WebFont*>(hFont); }

int WebDocumentContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    auto* font = reinterpret_cast<WebFont*>(hFont);
    if (!font || !text) return 0;
    // Articles repeat their characters over and over: each is measured once.
    auto [it, inserted] = font->widths.try_emplace(text, 0);
    if (inserted) it->second = static_cast<int>(std::ceil(ui::TextLayout(text, {font->font}).size().width));
    return it->second;
}

void WebDocumentContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                                     litehtml::web_color color, const litehtml::position& pos)
{
    auto* font = reinterpret_cast<WebFont*>(hFont);
    cairo_t* cr = context(hdc);
    if (!font || !text || !cr) return;
    cairo_save(cr);
    applyClip(cr);
    ui::TextLayout layout(cr, text, {font->font});
    // The Font constructor above takes only a bold flag, so italic is set on a copy of the
    // layout's font description.
    if (font->italic) {
        PangoFontDescription* desc = pango_font_description_copy(pango_layout_get_font_description(layout.pangoLayout()));
        pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
        pango_layout_set_font_description(layout.pangoLayout(), desc);
        pango_font_description_free(desc);
    }
    setColor(cr, color);
    // The line's baseline is at pos.y + ascent. Pango draws from the layout's top, so the layout's
    // own baseline is subtracted. Example: ascent 16 and baseline 15.2 draw 0.8 lower.
    cairo_move_to(cr, pos.x, pos.y + font->ascent - font->baseline);
    pango_cairo_show_layout(cr, layout.pangoLayout());
    if (font->underline || font->lineThrough) {
        // The underline sits 1.5 below the baseline; the line-through sits 65% down the ascent.
        // Example: with ascent 16, they sit at y + 17.5 and y + 10.4.
        double y = font->underline ? pos.y + font->ascent + 1.5 : pos.y + font->ascent * 0.65;
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, pos.x, y);
        cairo_line_to(cr, pos.x + pos.width, y);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

int WebDocumentContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * kPointsPerCssPoint)); }

void WebDocumentContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    cairo_t* cr = context(hdc);
    if (!cr) return;
    cairo_save(cr);
    applyClip(cr);
    setColor(cr, marker.color);
    const litehtml::position& p = marker.pos;
    double inset = std::min(p.width, p.height) * kMarkerShrink / 2;
    double side = std::min(p.width, p.height) - 2 * inset;
    double cx = p.x + p.width / 2.0;
    double cy = p.y + p.height / 2.0;
    // Every type other than circle, square and none, disc included, draws a filled dot.
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, cx, cy, side / 2, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, cx - side / 2, cy - side / 2, side, side);
        cairo_fill(cr);
        break;
    case litehtml::list_style_type_none: break;
    default:
        cairo_arc(cr, cx, cy, side / 2, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

void WebDocumentContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    // Only records the URL. try_emplace adds an empty Picture, and imageURLs keeps the order of
    // first mention.
    if (!src || !*src) return;
    std::string url = resolve(src, baseurl ? baseurl : "");
    // A picture named twice is fetched once.
    if (m_pictures.try_emplace(url).second) m_imageURLs.push_back(url);
}

void WebDocumentContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                          litehtml::size& sz)
{
    // Stays zero until setImageSize has been called for the resolved URL, so the picture gets no
    // room.
    sz.width = 0;
    sz.height = 0;
    if (!src) return;
    if (const Picture* picture = pictureFor(resolve(src, baseurl ? baseurl : ""))) {
        sz.width = static_cast<int>(std::lround(picture->size.width));
        sz.height = static_cast<int>(std::lround(picture->size.height));
    }
}

void WebDocumentContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    cairo_t* cr = context(hdc);
    if (!cr) return;
    cairo_save(cr);
    applyClip(cr);
    const litehtml::position& box = bg.clip_box;
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    // The page's clips and then the background's own box bound both the colour and the picture.
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    const Picture* picture = bg.image.empty() ? nullptr : pictureFor(resolve(bg.image, bg.baseurl));
    const ui::Image* image = picture ? picture->image.get() : nullptr;
    // Needs pixels from setImage and a box with room.
    if (image && bg.image_size.width > 0 && bg.image_size.height > 0) {
        // The picture's pixels are only read; cairo takes them in place.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image->pixels().data()));
        // Wraps the picture's pixels without copying. The surface is released here, once drawing
        // has used it.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            data, CAIRO_FORMAT_ARGB32, image->pixelWidth(), image->pixelHeight(), image->pixelWidth() * 4);
        // litehtml gives the picture's position on the page, its origin box already counted.
        cairo_translate(cr, bg.position_x, bg.position_y);
        // Maps picture pixels onto the box size. Example: a 200-pixel-wide picture in a 100-point
        // box scales by 0.5.
        cairo_scale(cr, bg.image_size.width / static_cast<double>(image->pixelWidth()),
                    bg.image_size.height / static_cast<double>(image->pixelHeight()));
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        // No-repeat fills one picture rectangle; every other repeat mode tiles across the whole
        // clip box.
        if (bg.repeat == litehtml::background_repeat_no_repeat) {
            cairo_rectangle(cr, 0, 0, image->pixelWidth(), image->pixelHeight());
            cairo_fill(cr);
        } else {
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_paint(cr);
        }
        cairo_surface_destroy(surface);
    }
    cairo_restore(cr);
}

void WebDocumentContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                        const litehtml::position& p, bool)
{
    cairo_t* cr = context(hdc);
    if (!cr) return;
    cairo_save(cr);
    applyClip(cr);
    auto side = [cr](const litehtml::border& b, double x, double y, double w, double h) {
        // Zero widths, none and hidden draw nothing; every other style is drawn as a solid
        // rectangle.
        if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden) return;
        setColor(cr, b.color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    // A page may give any width; in doubles no sum of them overflows, and no side is drawn wider
    // than its box.
    double x = p.x, y = p.y, width = p.width, height = p.height;
    auto across = [](const litehtml::border& b, double room) {
        // Example: a width of 50 on a box 30 tall gives 30, and a negative room gives 0.
        return std::clamp<double>(b.width, 0, std::max(0.0, room));
    };
    double top = across(borders.top, height), bottom = across(borders.bottom, height);
    double left = across(borders.left, width), right = across(borders.right, width);
    // Sides are plain rectangles that overlap at the corners, so the left and right sides cover
    // the corners last.
    side(borders.top, x, y, width, top);
    side(borders.bottom, x, y + height - bottom, width, bottom);
    side(borders.left, x, y, left, height);
    side(borders.right, x + width - right, y, right, height);
    cairo_restore(cr);
}

void WebDocumentContainer::set_caption(const litehtml::tchar_t* caption) { m_caption = caption ? caption : ""; }

void WebDocumentContainer::set_base_url(const litehtml::tchar_t* base_url)
{
    // A base tag is resolved against the current base URL; an empty one is ignored.
    if (base_url && *base_url) m_baseURL = resolve(base_url);
}

void WebDocumentContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void WebDocumentContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Nothing happens without the hook; relative links are resolved against the base URL.
    if (!url || !*url || !m_hooks.followLink) return;
    m_hooks.followLink(resolve(url));
}

void WebDocumentContainer::set_cursor(const litehtml::tchar_t*) {}

void WebDocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // Letters beyond ASCII keep their case: the articles are Chinese.
    if (tt == litehtml::text_transform_uppercase) {
        // Only ASCII bytes change, so UTF-8 sequences stay intact.
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    } else if (tt == litehtml::text_transform_lowercase) {
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    }
}

void WebDocumentContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&)
{
    // Outside style sheets are not fetched: the page's own styles and ours lay it out.
    text.clear();
}

void WebDocumentContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    // Corner radii are ignored. Clips stack, and every drawing call intersects them all.
    m_clips.push_back(pos);
}

void WebDocumentContainer::del_clip()
{
    // A pop on an empty stack is ignored.
    if (!m_clips.empty()) m_clips.pop_back();
}

void WebDocumentContainer::applyClip(cairo_t* cr) const
{
    // Called inside cairo_save and cairo_restore, so these clips end with each drawing call.
    for (const auto& clip : m_clips) {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
    }
}

void WebDocumentContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_viewportWidth, m_viewportHeight);
}

std::shared_ptr<litehtml::element> WebDocumentContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                        const litehtml::string_map&,
                                                                        const std::shared_ptr<litehtml::document>& doc)
{
    // Every element with a tag name is made through WebTimedElement.
    return tag_name ? WebTimedElement::make(tag_name, doc) : nullptr;
}

void WebDocumentContainer::checkDeadline() const
{
    // With no deadline set, this never throws. The throw unwinds out of render into
    // WebDocument::layout.
    if (m_deadline && std::chrono::steady_clock::now() > *m_deadline) throw LayoutTimeout{};
}

void WebDocumentContainer::get_media_features(litehtml::media_features& media) const
{
    // The screen is reported at the viewport's size and 96 dpi, the same 96 that pt_to_px uses.
    media.type = litehtml::media_type_screen;
    media.width = m_viewportWidth;
    media.height = m_viewportHeight;
    media.device_width = m_viewportWidth;
    media.device_height = m_viewportHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void WebDocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    // Reported as Chinese, whatever the page declares.
    language = "zh";
    culture = "zh-CN";
}

} // namespace ui
