#include "data/KVBWebCache.h"

#include "data/LKImageURLCache.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/ImageResampler.h"
#include "platform/ui/ImageView.h"
#include "platform/kit/HttpTimeoutSettings.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace KVBWebCache {

namespace {

// The width pages are shown at, read by the decoding threads.
struct PageWidth {
    std::atomic<int> pixels{0};
    std::atomic<double> scale{1.0};
};

std::atomic<std::uint64_t> g_pageDecodes{0};
std::atomic<std::uint64_t> g_mainThreadPageDecodes{0};

// The bytes as a page at `width`: decoded, then drawn down to it when the picture is wider.
std::shared_ptr<ui::Image> decodePage(std::string_view bytes, const PageWidth& width)
{
    ++g_pageDecodes;
    if (foundation::RunLoop::isMainThread()) ++g_mainThreadPageDecodes;
    std::shared_ptr<ui::Image> image = ui::Image::fromData(bytes);
    int pixelWidth = width.pixels.load();
    if (!image || pixelWidth <= 0 || image->pixelWidth() <= pixelWidth) return image;
    // Rounded down, as row heights are, so that the picture never overhangs its row.
    auto height = static_cast<std::int64_t>(image->pixelHeight()) * pixelWidth / image->pixelWidth();
    return ui::ImageResampler::resampled(*image, pixelWidth, std::max(1, static_cast<int>(height)), width.scale.load());
}

void storeDownload(const net::HttpResult& result, const std::string& requested, const std::shared_ptr<ui::Image>& image)
{
    auto cache = LKImageURLCache::standardURLCache();
    net::CachedURLResponse entry(result.response, result.data);
    cache->storeCachedResponse(entry, net::URLRequest(result.response.url));
    cache->decodedPages().store(requested, image);
    // The reader looks pages up by the text it asked for, which differs after a redirect.
    if (requested != result.response.url) cache->storeCachedResponse(entry, net::URLRequest(requested));
}

// A view waiting for a download, known only by its address: it is compared, never followed, so
// a view released meanwhile is simply never matched again.
struct Waiter {
    const ui::ImageView* view;
    Completed completed;
};

// The page downloads of the process: one client, and who waits for what (main thread only).
struct PageDownloads {
    std::shared_ptr<PageWidth> pageWidth = std::make_shared<PageWidth>();
    net::HttpClient client{[width = pageWidth] {
        net::HttpClientOptions options;
        options.acceptableContentTypes = {"image/jpeg"};
        options.serializer = net::ResponseSerializer::Data;
        options.maxConcurrentTransfers = kMaxConcurrentDownloads;
        options.timeouts = kit::HttpTimeoutSettings::current();
        // Decoded on the client's worker, so that the main thread only takes the finished page.
        options.processBody = [width](net::HttpResult& result) { result.processed = decodePage(result.data, *width); };
        return options;
    }()};
    // Downloads in flight by URL text, each with everyone waiting for it, so that asking again
    // for a page that is still coming (a reader reloading while pages download) joins the
    // running GET.
    std::unordered_map<std::string, std::vector<Waiter>> inFlight;
    // The URL each view asked for last while a download was running for it. A view that has
    // since been given another page (or a cached one) no longer wants the first.
    std::unordered_map<const ui::ImageView*, std::string> lastRequestOfView;
};

PageDownloads& pageDownloads()
{
    return *foundation::Environment::current().service<PageDownloads>();
}

std::unordered_map<std::string, std::vector<Waiter>>& downloadsInFlight() { return pageDownloads().inFlight; }

std::unordered_map<const ui::ImageView*, std::string>& lastRequestOfView() { return pageDownloads().lastRequestOfView; }

// Ends the download of urlStr: the waiters still wanting that page get the image (when there is
// one) in the order they asked, and the next request for it starts afresh.
void finishDownload(const std::string& urlStr, const std::shared_ptr<ui::Image>& image)
{
    auto node = downloadsInFlight().extract(urlStr);
    if (node.empty()) return;
    auto& requests = lastRequestOfView();
    std::vector<Completed> wanted;
    for (auto& waiter : node.mapped()) {
        auto request = requests.find(waiter.view);
        if (request == requests.end() || request->second != urlStr) continue;
        if (waiter.completed) wanted.push_back(std::move(waiter.completed));
    }
    // Only after every waiter was looked at: one view may have asked for the page twice.
    for (const auto& waiter : node.mapped()) {
        auto request = requests.find(waiter.view);
        if (request != requests.end() && request->second == urlStr) requests.erase(request);
    }
    if (!image) return;
    for (auto& completed : wanted) completed(image);
}

} // namespace

net::HttpClient& shareDefault()
{
    return pageDownloads().client;
}

void kvb_setImageWithUrlStr(ui::ImageView& view, const std::string& urlStr, const std::string& placehold,
                            Completed completed)
{
    if (!placehold.empty()) view.setImage(ui::Image::named(placehold));
    if (urlStr.empty()) {
        lastRequestOfView().erase(&view);
        return;
    }
    downImageForUrlStr(view, urlStr, [completed = std::move(completed)](std::shared_ptr<ui::Image> image) {
        if (completed) completed(std::move(image));
    });
}

void downImageForUrlStr(ui::ImageView& view, const std::string& urlStr, Completed completed)
{
    // A cached entry that does not decode is treated as absent: the placeholder stays and the
    // page is fetched again, replacing the entry.
    if (auto cached = getImageWithKey(urlStr)) {
        lastRequestOfView().erase(&view);
        view.setImage(std::move(cached));
        return;
    }
    lastRequestOfView()[&view] = urlStr;
    auto [download, isNew] = downloadsInFlight().try_emplace(urlStr);
    download->second.push_back({&view, std::move(completed)});
    if (!isNew) return;
    shareDefault().get(
        urlStr, {},
        [urlStr](const net::HttpResult& result) {
            const auto* processed = std::any_cast<std::shared_ptr<ui::Image>>(&result.processed);
            std::shared_ptr<ui::Image> image = processed ? *processed : nullptr;
            // Bytes that are no picture count as a failed download.
            if (image) storeDownload(result, urlStr, image);
            finishDownload(urlStr, image);
        },
        [urlStr](const net::HttpError&) { finishDownload(urlStr, nullptr); });
}

void setPageWidth(int pixelWidth, double scale)
{
    auto& width = *pageDownloads().pageWidth;
    width.pixels = std::max(0, pixelWidth);
    width.scale = scale > 0 ? scale : 1.0;
}

std::shared_ptr<ui::Image> decodedImageWithKey(const std::string& urlStr)
{
    return LKImageURLCache::standardURLCache()->decodedPages().image(urlStr);
}

std::shared_ptr<ui::Image> getImageWithKey(const std::string& urlStr)
{
    auto cache = LKImageURLCache::standardURLCache();
    if (auto decoded = cache->decodedPages().image(urlStr)) return decoded;
    auto entry = cache->cachedResponseForRequest(net::URLRequest(urlStr));
    if (!entry) return nullptr;
    auto image = decodePage(entry->data(), *pageDownloads().pageWidth);
    if (image) cache->decodedPages().store(urlStr, image);
    return image;
}

std::optional<ui::Size> decodeImageWithKey(const std::string& urlStr, Completed decoded)
{
    auto entry = LKImageURLCache::standardURLCache()->cachedResponseForRequest(net::URLRequest(urlStr));
    if (!entry) return std::nullopt;
    auto dimensions = ui::ImageDecoder::dimensions(entry->data());
    foundation::GlobalQueue::shared().async(
        [entry, width = pageDownloads().pageWidth, urlStr, decoded = std::move(decoded)]() mutable {
            auto image = decodePage(entry->data(), *width);
            foundation::RunLoop::main().post([image = std::move(image), urlStr, decoded = std::move(decoded)] {
                if (image) LKImageURLCache::standardURLCache()->decodedPages().store(urlStr, image);
                decoded(image);
            });
        });
    if (!dimensions) return ui::Size{};
    return ui::Size{static_cast<double>(dimensions->first), static_cast<double>(dimensions->second)};
}

std::uint64_t pageDecodeCount() { return g_pageDecodes.load(); }

std::uint64_t mainThreadPageDecodeCount() { return g_mainThreadPageDecodes.load(); }

std::optional<std::string> getImageCachePath()
{
    namespace fs = std::filesystem;
    fs::path folder = foundation::Sandbox::cachesDirectory() /
                      (foundation::Settings::shared().value(foundation::Settings::kBundleIdentifier) + "/" +
                       LKImageURLCache::kDiskPath);
    std::error_code ec;
    if (!fs::exists(folder, ec)) return std::nullopt;
    return folder.string() + "/";
}

} // namespace KVBWebCache
