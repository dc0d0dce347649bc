/*
 * Drives one page at a time through fetch, parse, layout, picture decode and paint. Parsing and
 * layout run on the global queue while the document is moved out of m_document. Each result comes
 * back through replyToPage, which posts to the main run loop and discards the answer once
 * m_generation has moved on; loadRequest, stopLoading and parse each advance it. Header sizes of
 * pictures gather in m_newSizes for the next layout, pictures near the viewport are decoded at
 * their shown pixel size, and the scroll view gets tiles only for the visible strip.
 */
#include "platform/kit/WebView.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/ImageResampler.h"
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
    // Set by the web view to refresh tiles and decodes, and cleared in its destructor.
    std::function<void()> onMove;

protected:
    void contentOffsetDidChange() override
    {
        if (onMove) onMove();
    }
};

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A picture decoded for a box of `width` x `height` pixels: a JPEG straight at the nearest
// size the decoder's factors give at or above the box, then resampled to the box exactly.
std::shared_ptr<const ui::Image> decodedForBox(const std::string& bytes, int width, int height)
{
    // An empty box yields no picture.
    if (width <= 0 || height <= 0) return nullptr;
    std::int64_t box = static_cast<std::int64_t>(width) * height;
    std::shared_ptr<ui::Image> image = ui::ImageDecoder::decode(bytes, 4 * box);
    // An image already within the box is returned at its own size and never enlarged; e.g. a
    // 100x80 source for a 300x200 box stays 100x80.
    if (!image || (image->pixelWidth() <= width && image->pixelHeight() <= height)) return image;
    return ui::ImageResampler::resampled(*image, width, height, 1.0);
}

bool near(const ui::Rect& frame, const ui::Rect& visible, double reach)
{
    // reach is in viewport heights: for a 600-point viewport at y 1000 with reach 1, frames
    // overlapping 400 to 2200 count as near.
    double margin = visible.height() * reach;
    return frame.maxY() >= visible.y() - margin && frame.y() <= visible.maxY() + margin;
}

} // namespace

WebView::WebView(const ui::Rect& frame)
    : ui::View(frame), m_pictures([this](const std::string& url) {
          // The budget may take pixels back on any thread; the page hears of it on the main one.
          std::weak_ptr<WebView> weak = sharedAs<WebView>();
          // The generation is read when the eviction is reported, on the evicting thread, which is
          // why m_generation is atomic; a stale generation makes the posted task do nothing.
          std::uint64_t generation = m_generation;
          foundation::RunLoop::main().post([weak, generation, url] {
              auto self = weak.lock();
              if (self && self->m_generation == generation) self->pictureDropped(url);
          });
      })
{
    auto scroll = std::make_shared<TiledScrollView>(bounds());
    scroll->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    scroll->setBackgroundColor(ui::Color::white());
    scroll->setAlwaysBounceVertical(true);
    // Both run on every scroll: tiles for the strip now in view, then decoding and dropping of
    // pictures by distance.
    scroll->onMove = [this] {
        updateTiles();
        decodeNearViewport();
    };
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
    // Removing targets keeps a recognizer held elsewhere from calling tapAt on a destroyed view.
    for (const auto& recognizer : m_scrollView->gestureRecognizers()) recognizer->removeAllTargets();
    m_document.reset();
}

std::function<void(std::function<void(WebView&)>)> WebView::replyToPage()
{
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    std::uint64_t generation = m_generation;
    // The weak pointer keeps a queued answer away from a destroyed view, and the captured
    // generation discards it after any later load, stop or parse.
    return [weak, generation](std::function<void(WebView&)> answer) {
        foundation::RunLoop::main().post([weak, generation, answer = std::move(answer)] {
            auto self = weak.lock();
            if (self && self->m_generation == generation) answer(*self);
        });
    };
}

void WebView::loadRequest(const net::URLRequest& request)
{
    // Stopping first advances the generation and cancels both loaders, so no answer for the
    // previous page is used.
    stopLoading();
    m_url = request.url();
    m_loading = true;
    // Captured after stopLoading's advance, so only this load's answers match.
    std::uint64_t generation = m_generation;
    m_loader.load(
        m_url,
        [this, generation](std::shared_ptr<const std::string> body, const std::string& finalURL) {
            if (generation != m_generation) return;
            // parse advances the generation again, so work started before the page came cannot
            // match.
            parse(*body, finalURL);
        },
        [this, generation] {
            // A page that did not come leaves the view as it was and reports nothing.
            if (generation == m_generation) m_loading = false;
        });
}

void WebView::stopLoading()
{
    // Advancing first makes every replyToPage closure already queued stale, including parse and
    // layout results still running.
    ++m_generation;
    m_loader.cancelAll();
    m_pictureLoader.cancelAll();
    m_pendingPictures = 0;
    m_pendingDecodes = 0;
    m_working = false;
    // Cleared so scheduleLayout can post again; any layout already posted is stale now.
    m_layoutScheduled = false;
    m_loading = false;
}

void WebView::parse(const std::string& html, const std::string& finalURL)
{
    ++m_generation;
    m_url = finalURL;
    m_finished = false;
    m_hasDocument = false;
    m_pendingPictures = 0;
    m_pendingDecodes = 0;
    m_layouts = 0;
    m_picturesDecoded = 0;
    m_layoutWidth = 0;
    m_newSizes.clear();
    m_waitedForPictures = false;
    m_layoutScheduled = false;
    m_title.clear();
    m_documentSize = {};
    m_pictureFrames.clear();
    m_shownPictures.clear();
    // Hands the old page's decoded pixels back to the shared budget before the new page charges
    // any.
    m_pictures.clear();
    dropTiles();
    m_document.reset();
    m_scrollView->setContentSize({});
    // Scrolls to the top, allowing for the inset.
    m_scrollView->setContentOffset({0, -m_scrollView->contentInset().top});
    m_working = true;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    ui::WebDocument::Hooks hooks{[weak](const std::string& url) {
        if (auto self = weak.lock()) self->followLink(url);
    }};
    auto reply = replyToPage();
    auto page = std::make_shared<std::string>(html);
    foundation::GlobalQueue::shared().async([reply, page, finalURL, hooks] {
        // Wrapped in a shared_ptr because the queued closures must be copyable while the document
        // pointer is move-only; the reply moves it out.
        auto document = std::make_shared<std::unique_ptr<ui::WebDocument>>(
            std::make_unique<ui::WebDocument>(*page, finalURL, hooks));
        reply([document](WebView& self) { self.documentArrived(std::move(*document)); });
    });
}

void WebView::documentArrived(std::unique_ptr<ui::WebDocument> document)
{
    m_working = false;
    m_document = std::move(document);
    m_hasDocument = true;
    m_title = m_document->title();
    // loadPicture skips URLs that are not web URLs, so m_pendingPictures counts only pictures
    // actually requested.
    for (const auto& url : m_document->imageURLs()) loadPicture(url);
    if (m_pendingPictures > 0) {
        // Pictures that are slow to come hold the text back only this long.
        auto reply = replyToPage();
        // Fires even when every picture came first; then it only sets the flag and schedules a
        // layout, which returns early when nothing changed.
        foundation::RunLoop::main().postDelayed(kPictureWait, [reply] {
            reply([](WebView& self) {
                self.m_waitedForPictures = true;
                self.scheduleLayout();
            });
        });
    }
    scheduleLayout();
}

void WebView::loadPicture(const std::string& url)
{
    if (!isWebURL(url)) return;
    ++m_pendingPictures;
    auto reply = replyToPage();
    m_pictureLoader.load(
        url,
        [reply, url](std::shared_ptr<const std::string> body, const std::string&) {
            // Both outcomes reach pictureArrived, a failure as null bytes, so each request
            // decrements m_pendingPictures exactly once.
            reply([url, body](WebView& self) { self.pictureArrived(url, body); });
        },
        [reply, url] { reply([url](WebView& self) { self.pictureArrived(url, nullptr); }); });
}

void WebView::pictureArrived(const std::string& url, std::shared_ptr<const std::string> bytes)
{
    --m_pendingPictures;
    // The document may be away being laid out: the size reaches it before its next layout.
    if (auto size = m_pictures.arrived(url, std::move(bytes))) m_newSizes.emplace_back(url, *size);
    scheduleLayout();
    finishIfComplete();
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
    // Does nothing while the document is away on the global queue.
    if (m_document) m_document->tap(point, m_scrollView->contentOffset());
}

void WebView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // A change of bounds may need a layout at the new width; scheduleLayout folds it in with any
    // other reason.
    scheduleLayout();
}

// Any number of reasons to lay out (sizes arriving, a new width) become one layout, run when the
// main thread next turns, and never while one is under way.
void WebView::scheduleLayout()
{
    // Nothing happens before a document exists, and at most one layout is queued at a time.
    if (m_layoutScheduled || !m_hasDocument) return;
    m_layoutScheduled = true;
    auto reply = replyToPage();
    foundation::RunLoop::main().post([reply] {
        reply([](WebView& self) {
            self.m_layoutScheduled = false;
            self.layoutDocument();
            self.finishIfComplete();
        });
    });
}

void WebView::layoutDocument()
{
    // Widths are floored to whole points: at 320.7 the page lays out at 320, and a later 320.2
    // needs no new layout.
    int width = static_cast<int>(std::floor(bounds().width()));
    if (!m_document || m_working || width <= 0) return;
    if (width == m_layoutWidth && m_newSizes.empty()) return;
    // The first layout waits for the pictures' sizes, or for kPictureWait.
    if (m_layouts == 0 && m_pendingPictures > 0 && !m_waitedForPictures) return;
    for (const auto& [url, size] : m_newSizes) m_document->setImageSize(url, size);
    m_newSizes.clear();
    m_working = true;
    int height = static_cast<int>(std::lround(bounds().height()));
    auto reply = replyToPage();
    // The document leaves m_document for the global queue, so main-thread readers see null until
    // layoutArrived puts it back, and m_working keeps a second layout from starting.
    auto document = std::make_shared<std::unique_ptr<ui::WebDocument>>(std::move(m_document));
    foundation::GlobalQueue::shared().async([reply, document, width, height] {
        (*document)->layout(width, height);
        reply([document, width](WebView& self) { self.layoutArrived(std::move(*document), width); });
    });
}

void WebView::layoutArrived(std::unique_ptr<ui::WebDocument> document, int width)
{
    m_working = false;
    m_document = std::move(document);
    ++m_layouts;
    m_layoutWidth = width;
    m_documentSize = m_document->size();
    // These frames drive the decoding, dropping and repainting of pictures until the next layout.
    m_pictureFrames = m_document->pictureFrames();
    m_scrollView->setContentSize({static_cast<double>(width), m_documentSize.height});
    // Every tile is painted again, since the layout may have moved anything.
    dropTiles();
    updateTiles();
    decodeNearViewport();
    // What changed while it ran gets one more layout.
    scheduleLayout();
    finishIfComplete();
}

void WebView::decodeNearViewport()
{
    if (!m_document) return;
    ui::Rect visible = m_scrollView->bounds();
    // Pictures between kDecodeReach and kKeepReach keep their pixels but start no decode, so small
    // scrolls back and forth do not decode again.
    for (const auto& [url, frame] : m_pictureFrames) {
        if (near(frame, visible, kDecodeReach)) {
            decode(url, frame);
        } else if (!near(frame, visible, kKeepReach) && m_shownPictures.erase(url)) {
            m_pictures.drop(url);
            m_document->setImage(url, nullptr);
        }
    }
}

void WebView::decode(const std::string& url, const ui::Rect& frame)
{
    WebPictures::Picture& picture = m_pictures[url];
    // Skips a picture that is already shown, already decoding, still without a size, or laid out
    // under one point across.
    if (m_shownPictures.count(url) || picture.decoding || !picture.size || frame.width() < 1 || frame.height() < 1) {
        return;
    }
    auto bytes = picture.bytes;
    picture.decoding = true;
    ++m_pendingDecodes;
    double scale = ui::Screen::main().scale();
    // Frames are in points and the box is in pixels; e.g. a 100.3 x 50 frame at scale 2 becomes
    // 201 x 100.
    int width = static_cast<int>(std::ceil(frame.width() * scale));
    int height = static_cast<int>(std::ceil(frame.height() * scale));
    auto reply = replyToPage();
    auto decodeBytes = [reply, url, width, height](std::shared_ptr<const std::string> body) {
        foundation::GlobalQueue::shared().async([reply, url, body, width, height] {
            auto image = body ? decodedForBox(*body, width, height) : nullptr;
            reply([url, image](WebView& self) { self.pictureDecoded(url, image); });
        });
    };
    // Kept bytes go straight to decoding.
    if (bytes) return decodeBytes(std::move(bytes));
    // Bytes that were not kept are fetched again (the URL cache has them).
    m_pictureLoader.load(
        url, [decodeBytes](std::shared_ptr<const std::string> body, const std::string&) { decodeBytes(body); },
        [decodeBytes] { decodeBytes(nullptr); });
}

void WebView::pictureDecoded(const std::string& url, std::shared_ptr<const ui::Image> image)
{
    --m_pendingDecodes;
    // Cleared on every outcome, so a picture that got no image can be decoded again on a later
    // scroll.
    m_pictures[url].decoding = false;
    ++m_picturesDecoded;
    // keep returns false when the budget has no room; the picture then stays unshown until a later
    // scroll tries again.
    if (image && m_document && m_pictures.keep(url, image)) {
        m_shownPictures.insert(url);
        m_document->setImage(url, std::move(image));
        // Only the tiles the picture overlaps are repainted.
        repaintPicture(url);
    }
    finishIfComplete();
}

void WebView::pictureDropped(const std::string& url)
{
    // Forgetting it as shown lets decodeNearViewport decode it again once it is near.
    if (!m_shownPictures.erase(url) || !m_document) return;
    m_document->setImage(url, nullptr);
}

void WebView::repaintPicture(const std::string& url)
{
    for (const auto& [pictureURL, frame] : m_pictureFrames) {
        if (pictureURL != url) continue;
        for (auto it = m_tiles.begin(); it != m_tiles.end();) {
            double top = it->first * kTileHeight;
            // Tile i covers i*256 to (i+1)*256 points; e.g. a frame from 300 to 600 removes tiles
            // 1 and 2.
            if (frame.maxY() > top && frame.y() < top + kTileHeight) {
                it->second->removeFromSuperview();
                it = m_tiles.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Removed tiles that are still in view are painted again, now with the picture.
    updateTiles();
}

void WebView::finishIfComplete()
{
    // Anything still parsing, queued, fetching, decoding or waiting for a layout postpones the
    // finish.
    bool pending = m_working || m_layoutScheduled || m_pendingPictures > 0 || m_pendingDecodes > 0 || !m_newSizes.empty();
    // m_finished makes the delegate hear once per page, and parse resets it.
    if (m_finished || !m_document || m_layouts == 0 || pending) return;
    m_finished = true;
    m_loading = false;
    if (auto delegate = m_delegate.lock()) delegate->webViewDidFinishLoad(*this);
}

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
    double documentHeight = m_documentSize.height;
    // For a 600-point document, lastTile is ceil(600/256) - 1 = 2.
    int lastTile = static_cast<int>(std::ceil(documentHeight / kTileHeight)) - 1;
    ui::Rect visible = m_scrollView->bounds();
    // Only what the viewport shows: a scroll paints the strip that comes into view as it comes.
    int first = std::max(0, static_cast<int>(std::floor(visible.y() / kTileHeight)));
    // A viewport from 300 to 900 gives first 1 and last min(2, ceil(900/256) - 1 = 3) = 2.
    int last = std::min(lastTile, static_cast<int>(std::ceil(visible.maxY() / kTileHeight)) - 1);
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        // Tiles out of view are discarded, not kept for later.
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
        // The last tile ends with the document: tile 2 of a 600-point page is 88 points high.
        double height = std::min(kTileHeight, documentHeight - top);
        if (height <= 0) continue;
        auto tile = std::make_shared<ui::ImageView>(ui::Rect{0, top, static_cast<double>(m_layoutWidth), height});
        // Taps pass through to the scroll view's recognizer.
        tile->setUserInteractionEnabled(false);
        tile->setImage(m_document->paint({0, top, static_cast<double>(m_layoutWidth), height},
                                         ui::Screen::main().scale()));
        ++m_tilesPainted;
        // Index 0 places tiles beneath the scroll view's other subviews.
        m_scrollView->insertSubview(tile, 0);
        m_tiles[index] = tile;
    }
}

} // namespace kit
