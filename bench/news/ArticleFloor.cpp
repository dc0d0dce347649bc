/*
 * Lays an article out and paints its first screen through litehtml, with the app's images swapped
 * for pictures the floor fetched and decoded itself. One style context, built once, is shared by
 * every document. The Container keeps a reference to the floor's map of decoders: it reports the
 * picture URLs the page names and draws backgrounds from the kept pixels. run is the one path:
 * fetch the page, parse it, fetch and decode every named picture, lay out once, then paint the
 * viewport.
 */
#include "bench/news/ArticleFloor.h"

#include "platform/ui/WebDocumentContainer.h"
#include "platform/ui/WebStyleSheet.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace benchgoal {

namespace {

litehtml::context& styleContext()
{
    // A function-local static is built once, even across threads, so the master stylesheet is
    // parsed on the first round only and not again in the rounds that are timed.
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(ui::WebStyleSheet::defaultStyles());
        return made;
    }();
    return context;
}

} // namespace

// The web view's own container (fonts, text measures, drawing), with pictures answered from the
// floor's kept pixels instead of the app's images.
class ArticleFloor::Container : public ui::WebDocumentContainer {
public:
    explicit Container(std::map<std::string, KeptJpegDecoder>& pictures)
        : ui::WebDocumentContainer(Hooks{})
        , m_pictures(pictures)
    {
    }

    // The pictures the page named since the last call, by absolute URL.
    std::vector<std::string> takeAsked()
    {
        // Clearing after taking means the next parse reports only its own pictures, not this
        // round's again.
        std::vector<std::string> asked = imageURLs();
        clearImages();
        return asked;
    }

    // A URL with no entry in the map, or a null src, answers 0 by 0.
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override
    {
        const KeptJpegDecoder* picture = find(src, baseurl);
        sz.width = picture ? picture->width() : 0;
        sz.height = picture ? picture->height() : 0;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override
    {
        // The colour is drawn by the base container with the image removed, so it never looks up
        // one of the app's images; the kept picture is then drawn over it.
        litehtml::background_paint colour = bg;
        colour.image.clear();
        ui::WebDocumentContainer::draw_background(hdc, colour);
        KeptJpegDecoder* picture = bg.image.empty() ? nullptr : find(bg.image.c_str(), bg.baseurl.c_str());
        if (!picture || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        auto* cr = reinterpret_cast<cairo_t*>(hdc);
        // The surface wraps the decoder's buffer without copying it, so that buffer must hold rows
        // of width * 4 bytes and outlive this call.
        render::SurfacePtr pixels(cairo_image_surface_create_for_data(picture->pixels(), CAIRO_FORMAT_RGB24,
                                                                      picture->width(), picture->height(),
                                                                      picture->width() * 4));
        // Save and restore keep this clip, translation and scale out of later drawing.
        cairo_save(cr);
        cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
        cairo_clip(cr);
        cairo_translate(cr, bg.position_x, bg.position_y);
        // This maps picture pixels onto the box: an 800 by 600 picture shown at 400 by 300 scales
        // by 0.5 on each axis.
        cairo_scale(cr, bg.image_size.width / static_cast<double>(picture->width()),
                    bg.image_size.height / static_cast<double>(picture->height()));
        cairo_set_source_surface(cr, pixels.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // The rectangle is in picture pixels, so after the scale it covers exactly image_size.
        cairo_rectangle(cr, 0, 0, picture->width(), picture->height());
        cairo_fill(cr);
        cairo_restore(cr);
    }

private:
    KeptJpegDecoder* find(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl)
    {
        if (!src) return nullptr;
        // The map is keyed by absolute URL, so src is first resolved against the base; a null base
        // counts as empty.
        auto it = m_pictures.find(resolve(src, baseurl ? baseurl : ""));
        return it == m_pictures.end() ? nullptr : &it->second;
    }

    std::map<std::string, KeptJpegDecoder>& m_pictures;
};

// m_pictures is declared before m_container, so the map exists when the container takes its
// reference, and it is destroyed after the container.
ArticleFloor::ArticleFloor(int width, int viewportHeight, double scale)
    : m_width(width)
    , m_viewportHeight(viewportHeight)
    , m_scale(scale)
    , m_container(std::make_unique<Container>(m_pictures))
    , m_viewport(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * scale)),
                                            static_cast<int>(std::ceil(viewportHeight * scale))))
{
}

ArticleFloor::~ArticleFloor() = default;

int ArticleFloor::run(const std::string& url)
{
    const std::string& html = m_fetcher.get(url);
    // The base URL is set before parsing so relative picture URLs resolve against the page.
    m_container->setBaseURL(url);
    m_container->setViewport(m_width, m_viewportHeight);
    // Parsing names the pictures; each is fetched and decoded before the one layout.
    auto document = litehtml::document::createFromUTF8(html.c_str(), m_container.get(), &styleContext());
    std::vector<std::string> pictures = m_container->takeAsked();
    for (const auto& picture : pictures) {
        // operator[] creates a decoder on a URL's first round and reuses it after, so its pixel
        // buffer is kept.
        if (!m_pictures[picture].decode(m_fetcher.get(picture))) throw std::runtime_error("no picture at " + picture);
    }
    document->render(m_width);
    render::ContextPtr cr(cairo_create(m_viewport.get()));
    // White is painted in device pixels before the scale; after the scale litehtml draws in
    // points.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), m_scale, m_scale);
    // The clip is the first screen in points, so only what shows on it is painted.
    litehtml::position clip(0, 0, m_width, m_viewportHeight);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(cr.get()), 0, 0, &clip);
    cairo_surface_flush(m_viewport.get());
    // The bench skips itself when the first run returns 0.
    return static_cast<int>(pictures.size());
}

} // namespace benchgoal
