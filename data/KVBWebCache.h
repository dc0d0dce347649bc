#pragma once

#include "platform/net/HttpClient.h"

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
// entry is stored and getImageWithKey finds it. Everything runs on the main thread.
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

// The image decoded from the cached entry of that URL text, or nullptr.
std::shared_ptr<ui::Image> getImageWithKey(const std::string& urlStr);

// Decodes the cached entry of that URL text on the global queue, straight to `pixelWidth`
// pixels wide (its height keeping the picture's aspect) at `scale` pixels a point, and hands
// the image to `decoded` on the main thread: nullptr when nothing is cached or the bytes are
// no picture. A picture narrower than `pixelWidth` keeps its size.
void decodeImageWithKey(const std::string& urlStr, int pixelWidth, double scale, Completed decoded);

// The image cache folder (caches/<bundle identifier>/LKImageURLCache) followed by "/" when it
// exists, else nothing.
std::optional<std::string> getImageCachePath();

} // namespace KVBWebCache
