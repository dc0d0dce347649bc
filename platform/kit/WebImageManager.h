#pragma once

#include "platform/kit/WebImageDiskCache.h"
#include "platform/kit/WebImageMemoryCache.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace foundation {
class Environment;
}

namespace net {
class HttpClient;
struct HttpResult;
}

namespace ui {
class Image;
}

namespace kit {

// Loader options (bit flags).
enum WebImageOptions : unsigned {
    WebImageOptionNone = 0,
    // Try a URL again although an earlier load of it failed.
    WebImageRetryFailed = 1u << 0,
};

// Fetches images by URL for the web image loader: memory cache, then disk cache, then one GET
// (several callers of one URL share it), decoding off the main thread. URLs whose load failed
// are remembered for the whole process; callers decide whether to try them again. Everything
// here is called on the main thread, and completions run there.
class WebImageManager {
public:
    using Completion = std::function<void(std::shared_ptr<ui::Image> image)>;

    static constexpr std::size_t kMemoryCapacity = 64ull * 1024 * 1024;
    // Covers, banners, icons and wallpapers are shown at most full screen: a picture decodes
    // within the pixels of the largest phone screens (1242 x 2208), however large it was sent.
    static constexpr std::int64_t kMaxPicturePixels = 3'000'000;

    static WebImageManager& shared();

    // The decoded image held in memory, or null.
    std::shared_ptr<ui::Image> cachedImage(const std::string& url);
    // The file that keeps the picture at `url` as it was downloaded, whole, whatever size it is
    // shown at; it is written before the decoded image is handed on, and may be missing (a
    // full disk, a picture that never arrived). Any thread.
    std::filesystem::path downloadedFile(const std::string& url) const { return m_disk.pathForURL(url); }
    // Whether the text is an http(s) URL the loader can fetch.
    static bool isLoadable(const std::string& url);
    bool hasFailed(const std::string& url) const { return m_failed.count(url) > 0; }

    // Loads the image (from disk or the network) and hands it, or null on failure, to
    // `completion` later on the main thread.
    void load(const std::string& url, Completion completion);

    // GET requests sent since the process started (tests watch the network through it).
    std::uint64_t downloadCount() const { return m_downloads; }
    // URLs being loaded now.
    std::size_t pendingCount() const { return m_pending.size(); }
    WebImageMemoryCache& memoryCache() { return m_memory; }
    const WebImageDiskCache& diskCache() const { return m_disk; }
    // Forgets every image in memory, the failed URLs and the loads under way, whose
    // completions then never run (tests start from a clean loader this way).
    void reset();

private:
    friend class foundation::Environment; // the one maker of the shared WebImageManager
    WebImageManager();

    void readFromDisk(const std::string& url);
    void download(const std::string& url);
    void decodeDownload(const std::string& url, std::string bytes);
    void finish(const std::string& url, std::shared_ptr<ui::Image> image);
    net::HttpClient& client();

    WebImageMemoryCache m_memory{kMemoryCapacity};
    WebImageDiskCache m_disk;
    std::unique_ptr<net::HttpClient> m_client;
    std::set<std::string> m_failed;
    std::map<std::string, std::vector<Completion>> m_pending;
    // Grows at every reset, so work started before it hands nothing back.
    std::uint64_t m_epoch = 0;
    std::uint64_t m_downloads = 0;
    bool m_trimmed = false;
};

} // namespace kit
