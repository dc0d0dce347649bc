#include "data/KVBWebCache.h"

#include "data/LKImageURLCache.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageResampler.h"
#include "platform/ui/ImageView.h"
#include "platform/kit/HttpTimeoutSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace KVBWebCache {

namespace {

void storeDownload(const net::HttpResult& result, const std::string& requested)
{
    auto cache = LKImageURLCache::standardURLCache();
    net::CachedURLResponse entry(result.response, result.data);
    cache->storeCachedResponse(entry, net::URLRequest(result.response.url));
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
    net::HttpClient client{[] {
        net::HttpClientOptions options;
        options.acceptableContentTypes = {"image/jpeg"};
        options.serializer = net::ResponseSerializer::Data;
        options.maxConcurrentTransfers = kMaxConcurrentDownloads;
        options.timeouts = kit::HttpTimeoutSettings::current();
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
            auto image = ui::Image::fromData(result.data);
            // Bytes that are no picture count as a failed download.
            if (image) storeDownload(result, urlStr);
            finishDownload(urlStr, image);
        },
        [urlStr](const net::HttpError&) { finishDownload(urlStr, nullptr); });
}

std::shared_ptr<ui::Image> getImageWithKey(const std::string& urlStr)
{
    auto entry = LKImageURLCache::standardURLCache()->cachedResponseForRequest(net::URLRequest(urlStr));
    if (!entry) return nullptr;
    return ui::Image::fromData(entry->data());
}

void decodeImageWithKey(const std::string& urlStr, int pixelWidth, double scale, Completed decoded)
{
    auto entry = LKImageURLCache::standardURLCache()->cachedResponseForRequest(net::URLRequest(urlStr));
    if (!entry) {
        foundation::RunLoop::main().post([decoded = std::move(decoded)] { decoded(nullptr); });
        return;
    }
    foundation::GlobalQueue::shared().async([entry, pixelWidth, scale, decoded = std::move(decoded)]() mutable {
        std::shared_ptr<ui::Image> image = ui::Image::fromData(entry->data());
        if (image && image->pixelWidth() > pixelWidth) {
            double height = static_cast<double>(image->pixelHeight()) * pixelWidth / image->pixelWidth();
            image = ui::ImageResampler::resampled(*image, pixelWidth, std::max(1, static_cast<int>(std::lround(height))),
                                                  scale);
        }
        foundation::RunLoop::main().post(
            [image = std::move(image), decoded = std::move(decoded)] { decoded(image); });
    });
}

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
