#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {

class Image;

// Turns JPEG (TurboJPEG), PNG (libpng) and WebP (libwebp) bytes into premultiplied ARGB32
// images at scale 1. Anything else, broken data, or a picture whose header claims more than
// kMaxSide pixels a side or kMaxPixels in all gives nullptr, before any pixel memory is taken.
class ImageDecoder {
public:
    enum class Format { Unknown, Jpeg, Png, WebP };

    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = 50'000'000;

    static Format sniff(std::string_view bytes);
    static std::shared_ptr<Image> decode(std::string_view bytes);

    static bool dimensionsAllowed(std::int64_t width, std::int64_t height);

private:
    static std::shared_ptr<Image> decodeJpeg(std::string_view bytes);
    static std::shared_ptr<Image> decodePng(std::string_view bytes);
    static std::shared_ptr<Image> decodeWebP(std::string_view bytes);
};

} // namespace ui
