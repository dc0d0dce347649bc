#pragma once

#include "bench/support/KeptJpegDecoder.h"
#include "bench/support/PlainFetcher.h"
#include "platform/render/CairoHandles.h"

#include <litehtml.h>

#include <map>
#include <memory>
#include <string>

namespace benchgoal {

// The least an article costs from a tap to its first screen painted: its page and pictures
// fetched with plain libcurl, the pictures decoded with TurboJPEG, the page laid out once by
// litehtml (with the web view's own styles and text measures) and its viewport painted once.
// Every byte and pixel goes into buffers kept from one round to the next.
class ArticleFloor {
public:
    ArticleFloor(int width, int viewportHeight, double scale);
    ~ArticleFloor();
    ArticleFloor(const ArticleFloor&) = delete;
    ArticleFloor& operator=(const ArticleFloor&) = delete;

    // One round for the page at `url`; the number of pictures it showed (throws when the page or
    // a picture cannot be fetched or decoded).
    int run(const std::string& url);

    // The painted viewport.
    cairo_surface_t* viewport() const { return m_viewport.get(); }

private:
    class Container;

    int m_width;
    int m_viewportHeight;
    double m_scale;
    PlainFetcher m_fetcher;
    std::map<std::string, KeptJpegDecoder> m_pictures;
    std::unique_ptr<Container> m_container;
    render::SurfacePtr m_viewport;
};

} // namespace benchgoal
