/*
 * Builds a litehtml document from flattened markup, lays it out against a time budget, and paints
 * rectangles of it into white bitmaps through cairo. The constructor flattens the markup, gives
 * the container the base URL and a minimum text-piece size, and then parses. layout puts a
 * viewport and a deadline on the container; when the container throws LayoutTimeout, the page is
 * parsed again as one paragraph of its text and laid out with no deadline. paint, tap,
 * pictureFrames and elementFrames all work on the current m_document. When parsing gave none, they
 * draw plain white or return nothing.
 */
#include "platform/ui/WebDocument.h"

#include "platform/ui/Image.h"
#include "platform/ui/WebMarkupFlattener.h"
#include "platform/ui/WebStyleSheet.h"

#include <cairo.h>

#include <cmath>
#include <optional>

namespace ui {

namespace {

// One context with the default style sheet loaded, built on the first call and shared by every
// document. The initialisation of a function-local static runs once, even when two threads make
// the first call.
litehtml::context& styleContext()
{
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(WebStyleSheet::defaultStyles());
        return made;
    }();
    return context;
}

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// Page rectangle of an element. When its own box has neither width nor height, the non-empty boxes
// of its descendants are united, recursively. Example: a link whose two words lie at (10,0,30,16)
// and (45,0,20,16) gives (10,0,55,16).
Rect placementOf(const litehtml::element& element)
{
    litehtml::position p = element.get_placement();
    Rect rect{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
              static_cast<double>(p.height)};
    // A box with only one side of zero length still counts as the element's own.
    if (rect.width() > 0 || rect.height() > 0) return rect;
    // An inline element (a link) has no box of its own: its words have.
    std::optional<Rect> united;
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        Rect child = placementOf(*element.get_child(static_cast<int>(i)));
        if (child.width() <= 0 && child.height() <= 0) continue;
        united = united ? united->unionWith(child) : child;
    }
    // With no non-empty descendant either, the empty box is returned as it was.
    return united.value_or(rect);
}

} // namespace

WebDocument::WebDocument(const std::string& html, const std::string& baseURL, Hooks hooks)
    : m_container(std::move(hooks)), m_html(WebMarkupFlattener::flatten(html))
{
    m_container.setBaseURL(baseURL);
    // With kMaxTextPieces at 100,000, a 5,000,000-byte page asks for pieces of at least 50 bytes.
    // Any page under 200,000 bytes gives 0 or 1, which the container treats as one piece per word.
    m_container.setMinimumPieceBytes(m_html.size() / kMaxTextPieces);
    // Parsing calls back into the container to split text and name pictures, so the base URL and
    // piece size must be set first.
    parse(m_html);
}

WebDocument::~WebDocument() = default;

void WebDocument::parse(const std::string& html)
{
    m_document = litehtml::document::createFromUTF8(html.c_str(), &m_container, &styleContext());
}

void WebDocument::layout(int width, int viewportHeight, std::chrono::milliseconds budget)
{
    // A failed parse, or a width of zero or less, leaves the previous layout and width in place.
    if (!m_document || width <= 0) return;
    m_width = width;
    m_container.setViewport(width, viewportHeight);
    // The container throws LayoutTimeout from its deadline check once the steady clock passes this
    // time.
    m_container.setDeadline(std::chrono::steady_clock::now() + budget);
    try {
        m_document->render(width);
    } catch (const WebDocumentContainer::LayoutTimeout&) {
        // What is left is laid out in time proportional to its length: the text, without markup.
        m_container.setDeadline(std::nullopt);
        // The deadline is cleared first so the fallback layout cannot throw. The partly laid-out
        // tree is dropped before the text is parsed again.
        m_document.reset();
        m_html = "<html><body><p>" + WebMarkupFlattener::text(m_html) + "</p></body></html>";
        parse(m_html);
        if (m_document) m_document->render(width);
    }
    // Cleared on both paths, so no later call into the container can time out.
    m_container.setDeadline(std::nullopt);
}

Size WebDocument::size() const
{
    if (!m_document) return {};
    return {static_cast<double>(m_document->width()), static_cast<double>(m_document->height())};
}

void WebDocument::setImage(const std::string& url, std::shared_ptr<const Image> image)
{
    m_container.setImage(url, std::move(image));
}

std::shared_ptr<Image> WebDocument::paint(const Rect& rect, double scale)
{
    // Rounded up, and at least one pixel. Example: a rect of 100.2 × 50 at scale 2 gives 201 × 100
    // pixels.
    int pixelWidth = std::max(1, static_cast<int>(std::ceil(rect.width() * scale)));
    int pixelHeight = std::max(1, static_cast<int>(std::ceil(rect.height() * scale)));
    // The zero-filled buffer stays owned by the vector and moves into the Image once cairo is
    // done. The stride of width × 4 matches ARGB32's four bytes per pixel.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight,
                                                                   pixelWidth * 4);
    cairo_t* cr = cairo_create(surface);
    // White is painted before the transform, so it covers every pixel.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Scaling and then translating maps the page point (rect.x, rect.y) to pixel (0,0).
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -rect.x(), -rect.y());
    if (m_document) {
        // Only what meets the rectangle is drawn.
        litehtml::position clip(static_cast<int>(std::floor(rect.x())), static_cast<int>(std::floor(rect.y())),
                                static_cast<int>(std::ceil(rect.width())) + 1, static_cast<int>(std::ceil(rect.height())) + 1);
        m_document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    }
    cairo_destroy(cr);
    // Finishing flushes all drawing into the buffer before it is moved into the Image.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return std::make_shared<Image>(pixelWidth, pixelHeight, scale, std::move(pixels));
}

void WebDocument::tap(Point point, Point viewportOffset)
{
    if (!m_document) return;
    // Client coordinates are page coordinates less the viewport offset. Example: point (100,900)
    // with offset (0,800) gives client (100,100).
    int x = rounded(point.x), y = rounded(point.y);
    int clientX = x - rounded(viewportOffset.x), clientY = y - rounded(viewportOffset.y);
    litehtml::position::vector redraw;
    // Hover, press and release at one point make litehtml handle an anchor click, which reaches
    // the followLink hook. The redraw rectangles it collects are ignored.
    m_document->on_mouse_over(x, y, clientX, clientY, redraw);
    m_document->on_lbutton_down(x, y, clientX, clientY, redraw);
    m_document->on_lbutton_up(x, y, clientX, clientY, redraw);
}

std::vector<std::pair<std::string, Rect>> WebDocument::pictureFrames() const
{
    std::vector<std::pair<std::string, Rect>> frames;
    if (!m_document) return frames;
    for (const auto& element : m_document->root()->select_all("img")) {
        const litehtml::tchar_t* src = element->get_attr("src");
        // Pictures with a missing or empty src are skipped; the rest are resolved against the base
        // URL.
        if (src && *src) frames.emplace_back(m_container.resolve(src), placementOf(*element));
    }
    return frames;
}

std::vector<Rect> WebDocument::elementFrames(const std::string& selector) const
{
    std::vector<Rect> frames;
    if (!m_document) return frames;
    for (const auto& element : m_document->root()->select_all(selector)) frames.push_back(placementOf(*element));
    return frames;
}

} // namespace ui
