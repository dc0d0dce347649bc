#pragma once

#include "platform/net/HttpClient.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class ImageView;
} // namespace ui

// The page-image loader: operations on an image view that show chapter pages from the image
// URL cache (LKImageURLCache) or download them through an HTTP client of their own. A page's
// key is its URL text exactly as the reader passes it. A download never goes into the view:
// the view keeps its placeholder and the completion receives the image, by which time the
// entry is stored and getImageWithKey finds it. A downloaded page is decoded on the client's
// worker, at the page width, and kept among the decoded pages of the image URL cache; the rest
// runs on the main thread.
namespace KVBWebCache {

using Completed = std::function<void(std::shared_ptr<ui::Image> image)>;

constexpr int kMaxConcurrentDownloads = 6;

// The image client, made once: raw bytes of content type "image/jpeg" only, 6 transfers at once.
net::HttpClient& shareDefault();

// Shows the named placeholder (when a name is given), then the cached page or starts its
// download (when a URL is given). `completed` runs once per successful download, never for a
// page that came from the cache.
void kvb_setImageWithUrlStr(ui::ImageView& view, const std::string& urlStr, const std::string& placehold,
                            Completed completed);

// The look-up and download step: a cached page that decodes is set into the view at once; else
// the page is downloaded, stored under the requested and the final URL, and handed to
// `completed`. A request for a page whose download is still running joins it instead of
// starting another GET; when it arrives, every request of a view that has not been given another
// page since gets it. A failed download, and bytes that do not decode, leave no trace and call
// nothing, so the next call tries again.
void downImageForUrlStr(ui::ImageView& view, const std::string& urlStr, Completed completed);

// Pages are decoded to `pixelWidth` pixels wide (the height keeping the aspect) at `scale`
// pixels a point: the width they are shown at. A narrower picture keeps its size; 0, as at the
// start, keeps every page's own size.
void setPageWidth(int pixelWidth, double scale);

// The page of that URL text among the decoded pages, or nullptr; never decodes.
std::shared_ptr<ui::Image> decodedImageWithKey(const std::string& urlStr);

// The page of that URL text: from the decoded pages, else decoded here from its cached entry at
// the page width and kept among them; nullptr when nothing usable is cached.
std::shared_ptr<ui::Image> getImageWithKey(const std::string& urlStr);

// Starts decoding the cached entry of that URL text on the global queue, at the page width; on
// the main thread the image is kept among the decoded pages and handed to `decoded` (nullptr
// when the bytes are no picture). Returns the picture's pixel size as its header tells (empty
// when the header is unreadable), or nothing, without calling `decoded`, when nothing is cached.
std::optional<ui::Size> decodeImageWithKey(const std::string& urlStr, Completed decoded);

// Pages decoded in the process so far, and how many of them on the main thread: what shows
// whether each page is decoded once and off the main thread.
std::uint64_t pageDecodeCount();
std::uint64_t mainThreadPageDecodeCount();

// The image cache folder (caches/<bundle identifier>/LKImageURLCache) followed by "/" when it
// exists, else nothing.
std::optional<std::string> getImageCachePath();

} // namespace KVBWebCache
