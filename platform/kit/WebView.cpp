#include "platform/kit/WebView.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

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

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

WebView::WebView(const ui::Rect& frame)
    : ui::View(frame)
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
    dropTiles();
    m_document.reset();
    m_document = std::make_unique<ui::WebDocument>(
        html, finalURL,
        ui::WebDocument::Hooks{[this](const std::string& url) { loadPicture(url); },
                               [this](const std::string& url) { followLink(url); }});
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
        m_document->setImage(url, std::move(image));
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
    if (m_document) m_document->tap(point, m_scrollView->contentOffset());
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
    m_document->layout(width, static_cast<int>(std::lround(bounds().height())));
    m_scrollView->setContentSize({static_cast<double>(width), m_document->size().height});
    dropTiles();
    updateTiles();
}

ui::Size WebView::documentSize() const { return m_document ? m_document->size() : ui::Size{}; }

std::vector<ui::Rect> WebView::elementFrames(const std::string& selector) const
{
    return m_document ? m_document->elementFrames(selector) : std::vector<ui::Rect>{};
}

void WebView::dropTiles()
{
    for (auto& [index, tile] : m_tiles) tile->removeFromSuperview();
    m_tiles.clear();
}

void WebView::updateTiles()
{
    if (!m_document || m_layoutWidth <= 0) return;
    double documentHeight = m_document->size().height;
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
        tile->setImage(m_document->paint({0, top, static_cast<double>(m_layoutWidth), height},
                                         ui::Screen::main().scale()));
        ++m_tilesPainted;
        m_scrollView->insertSubview(tile, 0);
        m_tiles[index] = tile;
    }
}

} // namespace kit
