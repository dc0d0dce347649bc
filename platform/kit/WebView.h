#pragma once

#include "platform/kit/WebPictures.h"
#include "platform/kit/WebResourceLoader.h"
#include "platform/kit/WebViewDelegate.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebDocument.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

namespace kit {

// Shows a web page: fetches an http page and its pictures through the app's HTTP client, lays
// it out with litehtml at the view's width under our default styles, and shows it in a scroll
// view as tiles that are painted only while they are in view. A tapped link to
// an http page loads it here; scripts are not run. The delegate hears once per page when it is
// laid out with its pictures' room and the pictures near the viewport are drawn.
//
// Tiles cover the viewport only: the first screen paints no more than the tiles it shows, and a
// scroll paints a tile as it comes into view.
//
// No page holds the main thread: parsing and every layout run on the global queue, one at a
// time, while the view keeps what it painted. The page is laid out once its pictures' sizes are
// known from their headers (or after kPictureWait, when some are slow; sizes that come later are
// gathered into one more layout at a time). Pictures are decoded at the size they are shown, and
// only while they are near the viewport.
class WebView : public ui::View {
public:
    static constexpr double kTileHeight = 256;
    static constexpr std::uint64_t kMaxPageBytes = 4ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxPictureBytes = 16ull * 1024 * 1024;
    static constexpr double kPictureWait = 0.5;
    // Pictures within this many viewport heights above or below the viewport are decoded; those
    // further away let their pixels go.
    static constexpr double kDecodeReach = 1.0;
    static constexpr double kKeepReach = 3.0;

    explicit WebView(const ui::Rect& frame);
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }

    void loadRequest(const net::URLRequest& request);
    void stopLoading();
    bool isLoading() const { return m_loading; }
    // The page asked for last (after redirects once it came).
    const std::string& URLString() const { return m_url; }

    // ---- What the page looks like (in points, in the page's own coordinates).
    bool hasDocument() const { return m_hasDocument; }
    // The page's title (empty before a page came).
    const std::string& title() const { return m_title; }
    ui::Size documentSize() const { return m_documentSize; }
    // Where the elements a CSS selector picks lie, in document order ("img", "a"); nothing while
    // a layout runs.
    std::vector<ui::Rect> elementFrames(const std::string& selector) const;
    // Tiles painted now, and the number painted since the page came.
    std::size_t tileCount() const { return m_tiles.size(); }
    std::uint64_t tilesPainted() const { return m_tilesPainted; }
    // Layouts of the current page so far, and pictures decoded since it came.
    int layoutCount() const { return m_layouts; }
    int picturesDecoded() const { return m_picturesDecoded; }
    // Follows a tap at a point of the page, as a finger's tap would.
    void tapAt(ui::Point pointInDocument);

    void layoutSubviews() override;

private:
    void parse(const std::string& html, const std::string& finalURL);
    void documentArrived(std::unique_ptr<ui::WebDocument> document);
    void loadPicture(const std::string& url);
    void pictureArrived(const std::string& url, std::shared_ptr<const std::string> bytes);
    void followLink(const std::string& url);
    void scheduleLayout();
    void layoutDocument();
    void layoutArrived(std::unique_ptr<ui::WebDocument> document, int width);
    void decodeNearViewport();
    void decode(const std::string& url, const ui::Rect& frame);
    void pictureDecoded(const std::string& url, std::shared_ptr<const ui::Image> image);
    void pictureDropped(const std::string& url);
    void repaintPicture(const std::string& url);
    void updateTiles();
    void dropTiles();
    void finishIfComplete();
    // Hands a task's answer back to the main thread, for this page only.
    std::function<void(std::function<void(WebView&)>)> replyToPage();

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    WebResourceLoader m_loader{kMaxPageBytes};
    WebResourceLoader m_pictureLoader{kMaxPictureBytes};
    // Null while the page is parsed or laid out on the global queue.
    std::unique_ptr<ui::WebDocument> m_document;
    WebPictures m_pictures;
    std::set<std::string> m_shownPictures;
    std::vector<std::pair<std::string, ui::Rect>> m_pictureFrames;
    // Sizes from pictures' headers not yet given to the document.
    std::vector<std::pair<std::string, ui::Size>> m_newSizes;
    std::map<int, std::shared_ptr<ui::ImageView>> m_tiles;
    std::string m_url;
    std::string m_title;
    ui::Size m_documentSize;
    // Read by the decoded-image budget's eviction, which may run on any thread.
    std::atomic<std::uint64_t> m_generation = 0;
    int m_pendingPictures = 0;
    int m_pendingDecodes = 0;
    int m_layoutWidth = 0;
    int m_layouts = 0;
    int m_picturesDecoded = 0;
    bool m_hasDocument = false;
    bool m_working = false;
    bool m_layoutScheduled = false;
    bool m_waitedForPictures = false;
    bool m_loading = false;
    bool m_finished = false;
    std::uint64_t m_tilesPainted = 0;
};

} // namespace kit
