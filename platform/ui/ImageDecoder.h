#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace ui {

class Image;

// Turns JPEG (TurboJPEG), PNG (libpng) and WebP (libwebp) bytes into premultiplied ARGB32
// images at scale 1, of at most kMaxPixels: more than a phone screen ever shows of one picture
// (a 2x screen is 750 x 1334), small enough that one decode takes no more than 32 MB. A JPEG
// larger than that is decoded scaled down (by the largest of the library's factors that fits),
// and a larger PNG is read a row at a time into a shrunk image, so neither is ever held whole;
// either is refused when its header claims more than kMaxSourcePixels. Anything else, broken
// data, a picture whose header claims more than kMaxSide pixels a side, or a WebP over the limit
// gives nullptr, before any pixel memory is taken.
class ImageDecoder {
public:
    enum class Format { Unknown, Jpeg, Png, WebP };

    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = 8'000'000;
    static constexpr std::int64_t kMaxSourcePixels = 8 * kMaxPixels;

    static Format sniff(std::string_view bytes);
    static std::shared_ptr<Image> decode(std::string_view bytes);
    // The same within a smaller limit for a picture known to be shown small: a JPEG decodes
    // scaled down to fit it, a PNG shrinks row by row into it, a WebP is decoded and then shrunk
    // to fit it.
    static std::shared_ptr<Image> decode(std::string_view bytes, std::int64_t maxPixels);
    // The pixel size the header of the bytes states, read without decoding; nothing when there
    // is no readable header.
    static std::optional<std::pair<int, int>> dimensions(std::string_view bytes);

    static bool dimensionsAllowed(std::int64_t width, std::int64_t height);

private:
    static std::shared_ptr<Image> decodeJpeg(std::string_view bytes, std::int64_t maxPixels);
    static std::shared_ptr<Image> decodePng(std::string_view bytes, std::int64_t maxPixels);
    static std::shared_ptr<Image> decodeWholePng(std::string_view bytes);
    static std::shared_ptr<Image> decodeWebP(std::string_view bytes);
};

} // namespace ui
