/*
 * Loads a URL through an HTTP client and stores each response in the shared URL cache. When
 * reachability reports no network, it answers from that cache alone. Cache answers are posted to
 * the main run loop, counted in m_posted and guarded by a weak pointer to m_alive. cancelAll
 * replaces both the client and m_alive, so closures already queued from the cache return without
 * calling back.
 */
#include "platform/kit/WebResourceLoader.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLCache.h"
#include "platform/kit/HttpTimeoutSettings.h"

namespace kit {

namespace {

std::unique_ptr<net::HttpClient> makeClient(std::uint64_t maxBodyBytes)
{
    net::HttpClientOptions options;
    // A web page names its own kinds of content; the view decides what it can show.
    options.acceptableContentTypes = {};
    options.serializer = net::ResponseSerializer::Data;
    options.maxBodyBytes = maxBodyBytes;
    options.timeouts = HttpTimeoutSettings::current();
    return std::make_unique<net::HttpClient>(options);
}

} // namespace

WebResourceLoader::WebResourceLoader(std::uint64_t maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes), m_client(makeClient(maxBodyBytes))
{
}

WebResourceLoader::~WebResourceLoader() = default;

void WebResourceLoader::load(const std::string& url, Success success, Failure failure)
{
    // Any status other than NotReachable goes to the network.
    if (net::ReachabilityMonitor::shared().currentStatus() == net::ReachabilityStatus::NotReachable) {
        serveFromCache(url, std::move(success), std::move(failure));
        return;
    }
    m_client->get(
        url, {},
        [url, success](const net::HttpResult& result) {
            net::CachedURLResponse entry(result.response, result.data);
            // Stored under the requested URL, so a later offline load of the same URL finds it
            // even after a redirect.
            net::URLCache::shared()->storeCachedResponse(entry, net::URLRequest(url));
            success(entry.sharedData(), result.response.url);
        },
        [failure](const net::HttpError&) { failure(); });
}

void WebResourceLoader::serveFromCache(const std::string& url, Success success, Failure failure)
{
    auto cached = net::URLCache::shared()->cachedResponseForRequest(net::URLRequest(url));
    std::weak_ptr<int> alive = m_alive;
    ++m_posted;
    // Answered later, as a request from the network would be.
    foundation::RunLoop::main().post([this, alive, cached, url, success, failure] {
        // After cancelAll or destruction the old m_alive is gone, so this returns before it
        // touches this or m_posted.
        if (alive.expired()) return;
        --m_posted;
        if (cached) {
            // A cached response with no recorded URL reports the requested URL as final.
            success(cached->sharedData(), cached->response().url.empty() ? url : cached->response().url);
        } else {
            failure();
        }
    });
}

void WebResourceLoader::cancelAll()
{
    m_client = makeClient(m_maxBodyBytes);
    // A new m_alive expires every guard already posted, so those closures return without
    // decrementing m_posted, which is why the count restarts at zero.
    m_alive = std::make_shared<int>(0);
    m_posted = 0;
}

std::size_t WebResourceLoader::pendingCount() const { return m_client->pendingCount() + m_posted; }

} // namespace kit
