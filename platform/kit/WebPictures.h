#pragma once

#include "platform/ui/DecodedImageBudget.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace kit {

// The pictures of the page a web view shows, by URL: the bytes fetched, the size their header
// states, and the pixels decoded at the size they are shown. Decoded pixels are charged to the
// process's one budget of decoded images; when it needs room, the picture used longest ago goes
// (the owner hears of it, on whatever thread charged the budget, and draws the picture again once
// it is decoded again). The owner uses it on the main thread; the budget may evict from any.
class WebPictures {
public:
    // Encoded bytes kept for decoding later, past which a picture's bytes are fetched again
    // when it comes near the viewport.
    static constexpr std::size_t kMaxKeptBytes = 64ull * 1024 * 1024;

    struct Picture {
        std::shared_ptr<const std::string> bytes;
        std::optional<ui::Size> size;
        std::shared_ptr<const ui::Image> image;
        bool arrived = false;
        bool decoding = false;
        std::uint64_t lastUse = 0;
    };

    explicit WebPictures(std::function<void(const std::string& url)> onDropped,
                         ui::DecodedImageBudget& budget = ui::DecodedImageBudget::shared());
    ~WebPictures();
    WebPictures(const WebPictures&) = delete;
    WebPictures& operator=(const WebPictures&) = delete;

    // Forgets every picture (a new page), releasing their pixels.
    void clear();
    Picture& operator[](const std::string& url)
    {
        std::lock_guard lock(m_mutex);
        return m_pictures[url];
    }
    // The picture of a URL; its image may go at any time on another thread (the eviction), the
    // rest changes only on the main thread.
    const Picture* find(const std::string& url) const;

    // The bytes came: their header gives the size (nothing when they are no picture). The bytes
    // are kept while the kept bytes stay within kMaxKeptBytes.
    std::optional<ui::Size> arrived(const std::string& url, std::shared_ptr<const std::string> bytes);
    // Keeps the decoded pixels if the budget has room for them; false when it had none.
    bool keep(const std::string& url, std::shared_ptr<const ui::Image> image);
    // Lets the pixels go (the picture left the neighbourhood of the viewport).
    void drop(const std::string& url);
    void touch(const std::string& url)
    {
        std::lock_guard lock(m_mutex);
        m_pictures[url].lastUse = ++m_clock;
    }

private:
    bool dropLeastRecent();
    void release(Picture& picture);

    mutable std::mutex m_mutex;
    std::map<std::string, Picture> m_pictures;
    std::function<void(const std::string&)> m_onDropped;
    ui::DecodedImageBudget& m_budget;
    ui::DecodedImageBudget::CacheId m_cacheId;
    std::size_t m_keptBytes = 0;
    std::uint64_t m_clock = 0;
};

} // namespace kit
