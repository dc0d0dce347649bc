#pragma once

#include "platform/kit/WebResourceLoader.h"
#include "platform/kit/WebViewDelegate.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebDocument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

namespace kit {

// Shows a web page: fetches an http page and its pictures through the app's HTTP client, lays
// it out with litehtml at the view's width under our default styles, and shows it in a scroll
// view as tiles that are painted only while they are in view (or about to be). Pictures lay
// the page out again as each arrives. A tapped link to an http page loads it here; scripts
// are not run. The delegate hears once per page when it and its pictures are in.
class WebView : public ui::View {
public:
    static constexpr double kTileHeight = 256;
    static constexpr std::uint64_t kMaxPageBytes = 4ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxPictureBytes = 16ull * 1024 * 1024;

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
    bool hasDocument() const { return m_document != nullptr; }
    // The page's title (empty before a page came).
    std::string title() const { return m_document ? m_document->title() : std::string(); }
    ui::Size documentSize() const;
    // Where the elements a CSS selector picks lie, in document order ("img", "a").
    std::vector<ui::Rect> elementFrames(const std::string& selector) const;
    // Tiles painted now, and the number painted since the page came.
    std::size_t tileCount() const { return m_tiles.size(); }
    std::uint64_t tilesPainted() const { return m_tilesPainted; }
    // Follows a tap at a point of the page, as a finger's tap would.
    void tapAt(ui::Point pointInDocument);

    void layoutSubviews() override;

private:
    void showDocument(const std::string& html, const std::string& finalURL);
    void loadPicture(const std::string& url);
    void pictureArrived(std::uint64_t generation, const std::string& url, std::shared_ptr<const ui::Image> image);
    void followLink(const std::string& url);
    void layoutDocument();
    void updateTiles();
    void dropTiles();
    void finishIfComplete();

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    WebResourceLoader m_loader{kMaxPageBytes};
    WebResourceLoader m_pictureLoader{kMaxPictureBytes};
    std::unique_ptr<ui::WebDocument> m_document;
    std::map<int, std::shared_ptr<ui::ImageView>> m_tiles;
    std::string m_url;
    std::uint64_t m_generation = 0;
    int m_pendingPictures = 0;
    int m_layoutWidth = 0;
    bool m_loading = false;
    bool m_finished = false;
    std::uint64_t m_tilesPainted = 0;
};

} // namespace kit
