/*
 * Loads images by URL in three tiers: the memory cache, the disk cache read on a background queue,
 * then an HTTP GET whose bytes are decoded in the background. Every caller of one URL waits in
 * m_pending, and finish answers them together. Each step that returns to the main thread carries
 * m_epoch and does nothing if reset has raised it since. Failed URLs are kept in m_failed until a
 * later decode succeeds.
 */
#include "platform/kit/WebImageManager.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URL.h"
#include "platform/ui/Image.h"
#include "platform/kit/HttpTimeoutSettings.h"

namespace kit {

namespace {

// Images may come with any image type ("image/webp", "image/jpeg", "image/png", ...).
bool isImageType(const std::string& mimeType) { return mimeType.rfind("image/", 0) == 0; }

} // namespace

WebImageManager& WebImageManager::shared()
{
    return *foundation::Environment::current().service<WebImageManager>();
}

WebImageManager::WebImageManager() = default;

net::HttpClient& WebImageManager::client()
{
    // Made on first use and again after each reset.
    if (!m_client) {
        net::HttpClientOptions options;
        options.serializer = net::ResponseSerializer::Data;
        // Any content type reaches us; only image types are taken (checked on arrival).
        options.acceptableContentTypes = {};
        options.timeouts = HttpTimeoutSettings::current();
        m_client = std::make_unique<net::HttpClient>(options);
    }
    return *m_client;
}

bool WebImageManager::isLoadable(const std::string& url)
{
    auto parsed = net::URL::fromString(url);
    return parsed && parsed->isHttp();
}

std::shared_ptr<ui::Image> WebImageManager::cachedImage(const std::string& url)
{
    // An empty URL is never looked up.
    if (url.empty()) return nullptr;
    return m_memory.image(url);
}

void WebImageManager::load(const std::string& url, Completion completion)
{
    LK_ASSERT_MAIN_THREAD();
    if (auto image = cachedImage(url)) {
        // Even a memory hit answers through the run loop, so a completion never runs inside load.
        foundation::RunLoop::main().post([completion = std::move(completion), image] { completion(image); });
        return;
    }
    auto& waiting = m_pending[url];
    waiting.push_back(std::move(completion));
    // Only the first waiter starts the read; later callers join its answer.
    if (waiting.size() == 1) readFromDisk(url);
}

void WebImageManager::readFromDisk(const std::string& url)
{
    std::uint64_t epoch = m_epoch;
    // The disk is trimmed once per manager, on the first read, off the main thread.
    bool trim = !m_trimmed;
    m_trimmed = true;
    foundation::GlobalQueue::shared().async([this, url, epoch, trim] {
        if (trim) m_disk.trim();
        std::shared_ptr<ui::Image> image;
        if (auto bytes = m_disk.read(url)) image = ui::Image::fromData(*bytes, kMaxPicturePixels);
        foundation::RunLoop::main().post([this, url, epoch, image] {
            // Work started before a reset is dropped.
            if (epoch != m_epoch) return;
            if (image) {
                m_memory.store(url, image);
                finish(url, image);
            } else {
                // A disk miss goes to the network.
                download(url);
            }
        });
    });
}

void WebImageManager::download(const std::string& url)
{
    ++m_downloads;
    std::uint64_t epoch = m_epoch;
    client().get(
        url, {},
        [this, url, epoch](const net::HttpResult& result) {
            if (epoch != m_epoch) return;
            // A response that is not an image type counts as a failure.
            if (!isImageType(result.response.mimeType)) {
                m_failed.insert(url);
                finish(url, nullptr);
                return;
            }
            decodeDownload(url, result.data);
        },
        [this, url, epoch](const net::HttpError&) {
            if (epoch != m_epoch) return;
            m_failed.insert(url);
            finish(url, nullptr);
        });
}

void WebImageManager::decodeDownload(const std::string& url, std::string bytes)
{
    std::uint64_t epoch = m_epoch;
    foundation::GlobalQueue::shared().async([this, url, epoch, bytes = std::move(bytes)] {
        auto image = ui::Image::fromData(bytes, kMaxPicturePixels);
        // Only bytes that decode are worth keeping on disk.
        if (image) m_disk.write(url, bytes);
        foundation::RunLoop::main().post([this, url, epoch, image] {
            if (epoch != m_epoch) return;
            if (image) {
                // A success clears an earlier failure of this URL.
                m_failed.erase(url);
                m_memory.store(url, image);
            } else {
                m_failed.insert(url);
            }
            finish(url, image);
        });
    });
}

void WebImageManager::finish(const std::string& url, std::shared_ptr<ui::Image> image)
{
    auto it = m_pending.find(url);
    if (it == m_pending.end()) return;
    // The entry is erased before the completions run, so a completion that loads the same URL
    // starts a fresh entry.
    std::vector<Completion> waiting = std::move(it->second);
    m_pending.erase(it);
    for (auto& completion : waiting) completion(image);
}

void WebImageManager::reset()
{
    LK_ASSERT_MAIN_THREAD();
    ++m_epoch;
    m_pending.clear();
    m_failed.clear();
    m_memory.removeAll();
    // A new client: the old one cancels its transfers as it goes.
    m_client.reset();
}

} // namespace kit
