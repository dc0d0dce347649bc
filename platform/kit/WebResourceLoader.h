#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {
class HttpClient;
}

namespace kit {

// Fetches the page and the pictures a web view shows, as every other request of the app goes:
// through the HTTP client, into the process-wide URL cache, and, while the network is down,
// from that cache alone. Answers arrive later on the main thread; destroying the loader drops
// what is still on its way (those callbacks never run).
class WebResourceLoader {
public:
    using Success = std::function<void(std::shared_ptr<const std::string> body, const std::string& finalURL)>;
    using Failure = std::function<void()>;

    explicit WebResourceLoader(std::uint64_t maxBodyBytes);
    ~WebResourceLoader();
    WebResourceLoader(const WebResourceLoader&) = delete;
    WebResourceLoader& operator=(const WebResourceLoader&) = delete;

    void load(const std::string& url, Success success, Failure failure);
    // Drops every load under way.
    void cancelAll();
    std::size_t pendingCount() const;

private:
    void serveFromCache(const std::string& url, Success success, Failure failure);

    std::uint64_t m_maxBodyBytes;
    std::unique_ptr<net::HttpClient> m_client;
    // Guards answers posted to the main queue past the client (cache hits and misses).
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::size_t m_posted = 0;
};

} // namespace kit
