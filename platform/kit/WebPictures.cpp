/*
 * Tracks each page picture by URL in a mutex-guarded map, holding its encoded bytes, header size
 * and decoded pixels. arrived records the bytes and size, and keeps the bytes while the kept total
 * stays within kMaxKeptBytes. keep charges the decoded pixels to the shared budget, and release
 * hands them back. When the budget needs room it calls dropLeastRecent, which frees the pixels
 * with the smallest lastUse stamp and reports the URL through m_onDropped after unlocking.
 */
#include "platform/kit/WebPictures.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"

namespace kit {

namespace {

// Whether the decoder will give pixels for these bytes at a shown size: a JPEG or PNG larger than
// the decoder's limit is decoded shrunk, a WebP only within the limit.
bool decodable(const std::string& bytes, std::int64_t width, std::int64_t height)
{
    // Sizes the decoder accepts outright need no further check.
    if (ui::ImageDecoder::dimensionsAllowed(width, height)) return true;
    auto format = ui::ImageDecoder::sniff(bytes);
    bool shrinks = format == ui::ImageDecoder::Format::Jpeg || format == ui::ImageDecoder::Format::Png;
    // Past the decoder's direct limit, only JPEG and PNG pass, and only while each side and the
    // pixel count stay within the source limits.
    return shrinks && width <= ui::ImageDecoder::kMaxSide && height <= ui::ImageDecoder::kMaxSide &&
           width * height <= ui::ImageDecoder::kMaxSourcePixels;
}

} // namespace

WebPictures::WebPictures(std::function<void(const std::string& url)> onDropped, ui::DecodedImageBudget& budget)
    : m_onDropped(std::move(onDropped)), m_budget(budget), m_cacheId(budget.addCache([this] { return dropLeastRecent(); }))
{
}

WebPictures::~WebPictures() { m_budget.removeCache(m_cacheId); }

void WebPictures::clear()
{
    std::lock_guard lock(m_mutex);
    // Each picture's pixels go back to the budget before the map is emptied.
    for (auto& [url, picture] : m_pictures) release(picture);
    m_pictures.clear();
    m_keptBytes = 0;
}

const WebPictures::Picture* WebPictures::find(const std::string& url) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_pictures.find(url);
    return it == m_pictures.end() ? nullptr : &it->second;
}

std::optional<ui::Size> WebPictures::arrived(const std::string& url, std::shared_ptr<const std::string> bytes)
{
    std::lock_guard lock(m_mutex);
    Picture& picture = m_pictures[url];
    picture.arrived = true;
    auto dimensions = bytes ? ui::ImageDecoder::dimensions(*bytes) : std::nullopt;
    // With no body, an unreadable header or a size the decoder cannot take, the picture stays
    // marked as arrived but gets no size.
    if (!dimensions || !decodable(*bytes, dimensions->first, dimensions->second)) return {};
    picture.size = ui::Size{static_cast<double>(dimensions->first), static_cast<double>(dimensions->second)};
    // Bytes are kept only the first time and only while they fit the total; e.g. with 60 MiB
    // already kept, a 5 MiB body is not kept, but its size is still returned.
    if (!picture.bytes && m_keptBytes + bytes->size() <= kMaxKeptBytes) {
        m_keptBytes += bytes->size();
        picture.bytes = std::move(bytes);
    }
    return picture.size;
}

bool WebPictures::keep(const std::string& url, std::shared_ptr<const ui::Image> image)
{
    // Releases any earlier pixels for this URL first, so a replacement is not charged twice.
    drop(url);
    // Charged without the lock: the budget may ask this very cache to make room.
    if (!image || !m_budget.charge(m_cacheId, image->byteCount())) return false;
    std::lock_guard lock(m_mutex);
    Picture& picture = m_pictures[url];
    // Covers pixels stored for this URL after drop unlocked, so their charge is handed back before
    // they are replaced.
    if (picture.image) m_budget.release(m_cacheId, picture.image->byteCount());
    picture.image = std::move(image);
    // The increasing clock stamps the order of use, and dropLeastRecent picks the smallest stamp.
    picture.lastUse = ++m_clock;
    return true;
}

void WebPictures::drop(const std::string& url)
{
    std::lock_guard lock(m_mutex);
    auto it = m_pictures.find(url);
    if (it != m_pictures.end()) release(it->second);
}

void WebPictures::release(Picture& picture)
{
    if (!picture.image) return;
    m_budget.release(m_cacheId, picture.image->byteCount());
    picture.image.reset();
}

bool WebPictures::dropLeastRecent()
{
    std::unique_lock lock(m_mutex);
    auto oldest = m_pictures.end();
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        // A linear scan over the map; only pictures that hold pixels are candidates.
        if (it->second.image && (oldest == m_pictures.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    }
    if (oldest == m_pictures.end()) return false;
    release(oldest->second);
    std::string url = oldest->first;
    // Unlocked before the callback, so the owner can call back into this object without blocking
    // on m_mutex.
    lock.unlock();
    if (m_onDropped) m_onDropped(url);
    return true;
}

} // namespace kit
