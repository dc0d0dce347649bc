#include "platform/kit/WebView.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebStyleSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

// The scroll view of a web view: it tells the web view of every move, so tiles come into
// view painted.
class TiledScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    std::function<void()> onMove;

protected:
    void contentOffsetDidChange() override
    {
        if (onMove) onMove();
    }
};

litehtml::context& styleContext()
{
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(WebStyleSheet::defaultStyles());
        return made;
    }();
    return context;
}

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

WebView::WebView(const ui::Rect& frame)
    : ui::View(frame), m_container({[this](const std::string& url) { loadPicture(url); },
                                    [this](const std::string& url) { followLink(url); }})
{
    auto scroll = std::make_shared<TiledScrollView>(bounds());
    scroll->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    scroll->setBackgroundColor(ui::Color::white());
    scroll->setAlwaysBounceVertical(true);
    scroll->onMove = [this] { updateTiles(); };
    auto tap = ui::TapGestureRecognizer::make([this](ui::GestureRecognizer& recognizer) {
        tapAt(recognizer.locationInView(m_scrollView.get()));
    });
    scroll->addGestureRecognizer(tap);
    m_scrollView = scroll;
    addSubview(m_scrollView);
}

WebView::~WebView()
{
    // The scroll view may outlive this view in someone's hands; it must not call back.
    if (auto* scroll = dynamic_cast<TiledScrollView*>(m_scrollView.get())) scroll->onMove = nullptr;
    for (const auto& recognizer : m_scrollView->gestureRecognizers()) recognizer->removeAllTargets();
    m_document.reset();
}

void WebView::loadRequest(const net::URLRequest& request)
{
    stopLoading();
    m_url = request.url();
    m_loading = true;
    std::uint64_t generation = m_generation;
    m_loader.load(
        m_url,
        [this, generation](std::shared_ptr<const std::string> body, const std::string& finalURL) {
            if (generation != m_generation) return;
            showDocument(*body, finalURL);
        },
        [this, generation] {
            // A page that did not come leaves the view as it was and reports nothing.
            if (generation == m_generation) m_loading = false;
        });
}

void WebView::stopLoading()
{
    ++m_generation;
    m_loader.cancelAll();
    m_pictureLoader.cancelAll();
    m_pendingPictures = 0;
    m_loading = false;
}

void WebView::showDocument(const std::string& html, const std::string& finalURL)
{
    m_url = finalURL;
    m_finished = false;
    m_pendingPictures = 0;
    m_container.clearImages();
    m_container.setBaseURL(finalURL);
    dropTiles();
    m_document = litehtml::document::createFromUTF8(html.c_str(), &m_container, &styleContext());
    m_layoutWidth = 0;
    layoutDocument();
    m_scrollView->setContentOffset({0, -m_scrollView->contentInset().top});
    finishIfComplete();
}

void WebView::loadPicture(const std::string& url)
{
    if (!isWebURL(url)) return;
    ++m_pendingPictures;
    std::uint64_t generation = m_generation;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    m_pictureLoader.load(
        url,
        [weak, generation, url](std::shared_ptr<const std::string> body, const std::string&) {
            // Decoded away from the main thread: a large picture must not stall scrolling.
            foundation::GlobalQueue::shared().async([weak, generation, url, body] {
                std::shared_ptr<const ui::Image> image = ui::Image::fromData(*body);
                foundation::RunLoop::main().post([weak, generation, url, image] {
                    if (auto self = weak.lock()) self->pictureArrived(generation, url, image);
                });
            });
        },
        [this, generation, url] { pictureArrived(generation, url, nullptr); });
}

void WebView::pictureArrived(std::uint64_t generation, const std::string& url, std::shared_ptr<const ui::Image> image)
{
    if (generation != m_generation) return;
    --m_pendingPictures;
    if (image) {
        m_container.setImage(url, std::move(image));
        m_layoutWidth = 0;
        layoutDocument();
    }
    finishIfComplete();
}

void WebView::finishIfComplete()
{
    if (m_finished || !m_document || m_pendingPictures > 0) return;
    m_finished = true;
    m_loading = false;
    if (auto delegate = m_delegate.lock()) delegate->webViewDidFinishLoad(*this);
}

void WebView::followLink(const std::string& url)
{
    if (!isWebURL(url)) return;
    // Not while litehtml is still handling the tap on the page this would replace.
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    foundation::RunLoop::main().post([weak, url] {
        if (auto self = weak.lock()) self->loadRequest(net::URLRequest(url));
    });
}

void WebView::tapAt(ui::Point point)
{
    if (!m_document) return;
    auto x = static_cast<int>(std::lround(point.x));
    auto y = static_cast<int>(std::lround(point.y));
    ui::Point offset = m_scrollView->contentOffset();
    int clientX = x - static_cast<int>(std::lround(offset.x));
    int clientY = y - static_cast<int>(std::lround(offset.y));
    litehtml::position::vector redraw;
    m_document->on_mouse_over(x, y, clientX, clientY, redraw);
    m_document->on_lbutton_down(x, y, clientX, clientY, redraw);
    m_document->on_lbutton_up(x, y, clientX, clientY, redraw);
}

void WebView::layoutSubviews()
{
    ui::View::layoutSubviews();
    layoutDocument();
}

void WebView::layoutDocument()
{
    int width = static_cast<int>(std::floor(bounds().width()));
    if (!m_document || width <= 0 || width == m_layoutWidth) return;
    m_layoutWidth = width;
    m_container.setViewport(width, static_cast<int>(std::lround(bounds().height())));
    m_document->render(width);
    m_scrollView->setContentSize({static_cast<double>(width), static_cast<double>(m_document->height())});
    dropTiles();
    updateTiles();
}

ui::Size WebView::documentSize() const
{
    if (!m_document) return {};
    return {static_cast<double>(m_document->width()), static_cast<double>(m_document->height())};
}

std::vector<ui::Rect> WebView::elementFrames(const std::string& selector) const
{
    std::vector<ui::Rect> frames;
    if (!m_document) return frames;
    for (const auto& element : m_document->root()->select_all(selector)) frames.push_back(placementOf(*element));
    return frames;
}

ui::Rect WebView::placementOf(const litehtml::element& element)
{
    litehtml::position p = element.get_placement();
    ui::Rect rect{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
                  static_cast<double>(p.height)};
    if (rect.width() > 0 || rect.height() > 0) return rect;
    // An inline element (a link) has no box of its own: its words have.
    std::optional<ui::Rect> united;
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        ui::Rect child = placementOf(*element.get_child(static_cast<int>(i)));
        if (child.width() <= 0 && child.height() <= 0) continue;
        united = united ? united->unionWith(child) : child;
    }
    return united.value_or(rect);
}

void WebView::dropTiles()
{
    for (auto& [index, tile] : m_tiles) tile->removeFromSuperview();
    m_tiles.clear();
}

void WebView::updateTiles()
{
    if (!m_document || m_layoutWidth <= 0) return;
    double documentHeight = m_document->height();
    int lastTile = static_cast<int>(std::ceil(documentHeight / kTileHeight)) - 1;
    ui::Rect visible = m_scrollView->bounds();
    // One tile beyond each edge, so a slow scroll finds the next one painted.
    int first = std::max(0, static_cast<int>(std::floor(visible.y() / kTileHeight)) - 1);
    int last = std::min(lastTile, static_cast<int>(std::floor(visible.maxY() / kTileHeight)) + 1);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromSuperview();
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (m_tiles.count(index)) continue;
        double top = index * kTileHeight;
        double height = std::min(kTileHeight, documentHeight - top);
        if (height <= 0) continue;
        auto tile = std::make_shared<ui::ImageView>(ui::Rect{0, top, static_cast<double>(m_layoutWidth), height});
        tile->setUserInteractionEnabled(false);
        tile->setImage(paintTile(index, height));
        m_scrollView->insertSubview(tile, 0);
        m_tiles[index] = tile;
    }
}

std::shared_ptr<ui::Image> WebView::paintTile(int index, double height)
{
    double scale = ui::Screen::main().scale();
    int pixelWidth = static_cast<int>(std::ceil(m_layoutWidth * scale));
    int pixelHeight = static_cast<int>(std::ceil(height * scale));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight,
                                                                   pixelWidth * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    double top = index * kTileHeight;
    cairo_translate(cr, 0, -top);
    // Only what meets this tile is drawn.
    litehtml::position clip(0, static_cast<int>(std::floor(top)), m_layoutWidth, static_cast<int>(std::ceil(height)) + 1);
    m_document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    ++m_tilesPainted;
    return std::make_shared<ui::Image>(pixelWidth, pixelHeight, scale, std::move(pixels));
}

} // namespace kit
