#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/WebDocumentContainer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Image;

// One web page laid out by litehtml under the web view's default styles, drawn on demand in
// pieces (tiles) into bitmaps with the app's own text layout. It fetches nothing: it names the
// pictures it needs, is told their sizes before it is laid out and their pixels to draw.
//
// Parsing and layout take time in proportion to the page's size, whatever it holds: nesting past
// a fixed depth is flattened before parsing, a huge page's text goes to the layout in a bounded
// number of pieces, and a layout that still runs after its time budget is replaced by the page's
// text alone. One document is used by one thread at a time, so both may run off the main thread.
class WebDocument {
public:
    using Hooks = WebDocumentContainer::Hooks;
    static constexpr std::chrono::milliseconds kLayoutBudget{4000};
    // A page of up to this many bytes gives the layout one piece per word; a larger page gives
    // about this many pieces in all.
    static constexpr std::size_t kMaxTextPieces = 100'000;

    // Parses the page.
    WebDocument(const std::string& html, const std::string& baseURL, Hooks hooks);
    ~WebDocument();
    WebDocument(const WebDocument&) = delete;
    WebDocument& operator=(const WebDocument&) = delete;

    // Lays the page out at a width (points) for a viewport of that width and height.
    void layout(int width, int viewportHeight, std::chrono::milliseconds budget = kLayoutBudget);
    int layoutWidth() const { return m_width; }
    // The laid-out size in points.
    Size size() const;
    const std::string& title() const { return m_container.caption(); }
    // The pictures the page names (absolute URLs, each once, in the page's order).
    const std::vector<std::string>& imageURLs() const { return m_container.imageURLs(); }
    // The size (points) of a picture the page named; lay out again to give it its room.
    void setImageSize(const std::string& url, Size size) { m_container.setImageSize(url, size); }
    // The pixels of a picture, drawn into the room its size gave it; null forgets them.
    void setImage(const std::string& url, std::shared_ptr<const Image> image);
    // Where each picture element lies (page coordinates), with its absolute URL, in page order.
    std::vector<std::pair<std::string, Rect>> pictureFrames() const;

    // The part of the page in `rect` (page coordinates) drawn on white at `scale` pixels per point.
    std::shared_ptr<Image> paint(const Rect& rect, double scale);
    // A tap at a point of the page (the viewport's offset given): follows a link under it.
    void tap(Point point, Point viewportOffset);
    // Where the elements a CSS selector picks lie ("img", "a"), in document order.
    std::vector<Rect> elementFrames(const std::string& selector) const;

private:
    void parse(const std::string& html);

    WebDocumentContainer m_container;
    // Kept for a layout that runs out of time, which starts again from the page's text.
    std::string m_html;
    std::shared_ptr<litehtml::document> m_document;
    int m_width = 0;
};

} // namespace ui
