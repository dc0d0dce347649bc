#include "data/KVBWebCache.h"

#include "data/LKImageURLCache.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <filesystem>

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

} // namespace

net::HttpClient& shareDefault()
{
    // Made once and never released, like the rest of the process-wide services.
    static net::HttpClient* client = [] {
        net::HttpClientOptions options;
        options.acceptableContentTypes = {"image/jpeg"};
        options.serializer = net::ResponseSerializer::Data;
        options.maxConcurrentTransfers = kMaxConcurrentDownloads;
        return new net::HttpClient(options);
    }();
    return *client;
}

void kvb_setImageWithUrlStr(ui::ImageView& view, const std::string& urlStr, const std::string& placehold,
                            Completed completed)
{
    if (!placehold.empty()) view.setImage(ui::Image::named(placehold));
    if (urlStr.empty()) return;
    downImageForUrlStr(view, urlStr, [completed = std::move(completed)](std::shared_ptr<ui::Image> image) {
        if (completed) completed(std::move(image));
    });
}

void downImageForUrlStr(ui::ImageView& view, const std::string& urlStr, Completed completed)
{
    // A cached entry that does not decode is treated as absent: the placeholder stays and the
    // page is fetched again, replacing the entry.
    if (auto cached = getImageWithKey(urlStr)) {
        view.setImage(std::move(cached));
        return;
    }
    shareDefault().get(
        urlStr, {},
        [urlStr, completed = std::move(completed)](const net::HttpResult& result) {
            auto image = ui::Image::fromData(result.data);
            if (!image) return; // bytes that are no picture count as a failed download
            storeDownload(result, urlStr);
            if (completed) completed(std::move(image));
        },
        nullptr);
}

std::shared_ptr<ui::Image> getImageWithKey(const std::string& urlStr)
{
    auto entry = LKImageURLCache::standardURLCache()->cachedResponseForRequest(net::URLRequest(urlStr));
    if (!entry) return nullptr;
    return ui::Image::fromData(entry->data());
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
