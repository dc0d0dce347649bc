#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/WebDocumentContainer.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Image;

// One web page laid out by litehtml under the web view's default styles, drawn on demand in
// pieces (tiles) into bitmaps with the app's own text layout. It fetches nothing: it names the
// pictures it needs through its hooks and is handed them as they arrive.
class WebDocument {
public:
    using Hooks = WebDocumentContainer::Hooks;

    // Parses the page; the hooks hear of its pictures during this already.
    WebDocument(const std::string& html, const std::string& baseURL, Hooks hooks);
    ~WebDocument();
    WebDocument(const WebDocument&) = delete;
    WebDocument& operator=(const WebDocument&) = delete;

    // Lays the page out at a width (points) for a viewport of that width and height.
    void layout(int width, int viewportHeight);
    int layoutWidth() const { return m_width; }
    // The laid-out size in points.
    Size size() const;
    const std::string& title() const { return m_container.caption(); }
    // The picture of a URL the page named; null when it gave none. Lay out again to show it.
    void setImage(const std::string& url, std::shared_ptr<const Image> image);

    // The part of the page in `rect` (page coordinates) drawn on white at `scale` pixels per point.
    std::shared_ptr<Image> paint(const Rect& rect, double scale);
    // A tap at a point of the page (the viewport's offset given): follows a link under it.
    void tap(Point point, Point viewportOffset);
    // Where the elements a CSS selector picks lie ("img", "a"), in document order.
    std::vector<Rect> elementFrames(const std::string& selector) const;

private:
    WebDocumentContainer m_container;
    std::shared_ptr<litehtml::document> m_document;
    int m_width = 0;
};

} // namespace ui
