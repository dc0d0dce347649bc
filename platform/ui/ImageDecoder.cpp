/*
 * Decodes image bytes by the format their leading bytes show. A JPEG goes through TurboJPEG at a
 * scaling factor that fits the pixel limit. A PNG is read either whole through libpng's simplified
 * API or row by row through PngRowReader into an ImageRowShrinker. A WebP is decoded whole by
 * libwebp and then resampled down by ImageResampler when it is over the limit. Each path produces
 * BGRA words that premultiply turns into premultiplied ARGB32, and header sizes are checked before
 * the pixel vectors here are allocated.
 */
#include "platform/ui/ImageDecoder.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageResampler.h"
#include "platform/ui/ImageRowShrinker.h"
#include "platform/ui/PngRowReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>

namespace ui {

namespace {

// premultiply reads alpha as the word shifted right by 24, which is the A byte of BGRA only in
// little-endian order.
static_assert(std::endian::native == std::endian::little,
              "ARGB32 words are laid out as B, G, R, A bytes only on little-endian machines");

std::uint8_t premultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    // Rounded division: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100; the largest
    // result, 255 at alpha 255, still fits a byte.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Straight BGRA bytes (as libpng and libwebp give them) to premultiplied ARGB32 in place.
void premultiply(std::uint32_t* begin, std::uint32_t* end)
{
    for (auto* it = begin; it != end; ++it) {
        std::uint32_t& pixel = *it;
        std::uint32_t alpha = pixel >> 24;
        // An opaque pixel is already premultiplied; a fully transparent one is zeroed, since
        // premultiplied channels may not exceed alpha.
        if (alpha == 255) continue;
        if (alpha == 0) {
            pixel = 0;
            continue;
        }
        std::uint32_t r = premultiplied((pixel >> 16) & 0xff, alpha);
        std::uint32_t g = premultiplied((pixel >> 8) & 0xff, alpha);
        std::uint32_t b = premultiplied(pixel & 0xff, alpha);
        pixel = (alpha << 24) | (r << 16) | (g << 8) | b;
    }
}

struct TurboJpegHandle {
    // tjInitDecompress can return null, so the destructor checks the handle and callers test it
    // before use.
    tjhandle handle = tjInitDecompress();
    ~TurboJpegHandle()
    {
        if (handle) tjDestroy(handle);
    }
};

// The size a JPEG of width x height decodes at: its own, or scaled by the largest of the
// library's factors that brings it within the pixel limit.
std::optional<std::pair<int, int>> jpegDecodeSize(int width, int height, std::int64_t maxPixels)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::optional<std::pair<int, int>> best;
    std::int64_t bestPixels = 0;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor& factor = factors[i];
        // Factors that enlarge are skipped. For example, a 4000 x 3000 picture at the 8M limit:
        // 1/1 gives 12M and 7/8 gives 3500 x 2625 (about 9.2M), both too large, while 3/4 gives
        // 3000 x 2250 (6.75M) and is chosen. When no factor fits, the result is nullopt.
        if (factor.num > factor.denom) continue;
        int w = TJSCALED(width, factor);
        int h = TJSCALED(height, factor);
        // Computed in 64 bits, so sides up to kMaxSide cannot overflow int.
        std::int64_t pixels = std::int64_t{w} * h;
        if (ImageDecoder::dimensionsAllowed(w, h) && pixels <= maxPixels && pixels > bestPixels) {
            best = std::pair{w, h};
            bestPixels = pixels;
        }
    }
    return best;
}

void premultiply(std::vector<std::uint32_t>& pixels) { premultiply(pixels.data(), pixels.data() + pixels.size()); }

// The largest size of the same shape within `maxPixels`.
std::pair<int, int> fittedSize(int width, int height, std::int64_t maxPixels)
{
    // The square root of the area ratio scales both sides alike: 4000 x 3000 at a 3M limit gives a
    // factor of 0.5 and 2000 x 1500. std::max keeps a very thin picture from getting a zero side.
    double factor = std::sqrt(static_cast<double>(maxPixels) / (static_cast<double>(width) * height));
    return {std::max(1, static_cast<int>(width * factor)), std::max(1, static_cast<int>(height * factor))};
}

bool sourceAllowed(std::int64_t width, std::int64_t height)
{
    // This is a wider area bound than dimensionsAllowed, for JPEG and PNG sources that are scaled
    // down or streamed rather than held whole.
    return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide && height <= ImageDecoder::kMaxSide &&
           width * height <= ImageDecoder::kMaxSourcePixels;
}

std::shared_ptr<Image> shrunkToFit(std::shared_ptr<Image> image, std::int64_t maxPixels)
{
    // A failed decode stays nullptr.
    if (!image) return nullptr;
    std::int64_t pixels = std::int64_t{image->pixelWidth()} * image->pixelHeight();
    if (pixels <= maxPixels) return image;
    auto [width, height] = fittedSize(image->pixelWidth(), image->pixelHeight(), maxPixels);
    // The resampled image keeps the source's scale.
    return ImageResampler::resampled(*image, width, height, image->scale());
}

// A PNG over the limit, read a row at a time into an image that fits it. Of an interlaced
// picture only the rows its last pass carries whole are read: every second row.
std::shared_ptr<Image> shrunkWhileReading(PngRowReader& reader, std::int64_t maxPixels)
{
    auto [width, height] = fittedSize(reader.width(), reader.height(), maxPixels);
    // The shrinker's source height is the count of rows readRows delivers, not the header height.
    ImageRowShrinker shrinker(reader.width(), reader.wholeRowCount(), width, height);
    bool read = reader.readRows([&shrinker, &reader](int, std::uint32_t* row) {
        // Rows are premultiplied before shrinking, so the shrinker works on the same form the
        // finished Image holds.
        premultiply(row, row + reader.width());
        shrinker.addRow(row);
    });
    // If the read fails part way, the partly shrunk image is dropped.
    return read ? shrinker.finish() : nullptr;
}

struct PngImage {
    png_image image{};
    // libpng's simplified API needs the version set before any begin_read call; the destructor
    // frees the image on every exit path.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
};

} // namespace

ImageDecoder::Format ImageDecoder::sniff(std::string_view bytes)
{
    // Input shorter than a signature is Unknown. A WebP must carry both the RIFF tag and the WEBP
    // form type at offset 8, so other RIFF files are rejected.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return Format::Jpeg;
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n") return Format::Png;
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") return Format::WebP;
    return Format::Unknown;
}

bool ImageDecoder::dimensionsAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::shared_ptr<Image> ImageDecoder::decode(std::string_view bytes)
{
    return decode(bytes, kMaxPixels);
}

std::shared_ptr<Image> ImageDecoder::decode(std::string_view bytes, std::int64_t maxPixels)
{
    // The caller's limit is clamped: zero or negative becomes 1, and anything above kMaxPixels
    // becomes kMaxPixels, so decode(bytes, 20'000'000) acts like decode(bytes).
    maxPixels = std::clamp<std::int64_t>(maxPixels, 1, kMaxPixels);
    switch (sniff(bytes)) {
    case Format::Jpeg: return decodeJpeg(bytes, maxPixels);
    case Format::Png: return decodePng(bytes, maxPixels);
    // A WebP is decoded at full size, within kMaxPixels, and shrunk only afterwards.
    case Format::WebP: return shrunkToFit(decodeWebP(bytes), maxPixels);
    case Format::Unknown: break;
    }
    return nullptr;
}

std::optional<std::pair<int, int>> ImageDecoder::dimensions(std::string_view bytes)
{
    int width = 0, height = 0;
    switch (sniff(bytes)) {
    case Format::Jpeg: {
        TurboJpegHandle jpeg;
        int subsampling = 0, colorspace = 0;
        // Only headers are read here, and no size limit is applied; the caller judges the size.
        if (!jpeg.handle || tjDecompressHeader3(jpeg.handle, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<unsigned long>(bytes.size()), &width, &height,
                                                &subsampling, &colorspace) != 0)
            return std::nullopt;
        break;
    }
    case Format::Png: {
        PngImage png;
        if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return std::nullopt;
        width = static_cast<int>(png.image.width);
        height = static_cast<int>(png.image.height);
        break;
    }
    case Format::WebP:
        if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width, &height))
            return std::nullopt;
        break;
    case Format::Unknown: return std::nullopt;
    }
    // A non-positive size from any header gives nullopt.
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

std::shared_ptr<Image> ImageDecoder::decodeJpeg(std::string_view bytes, std::int64_t maxPixels)
{
    TurboJpegHandle jpeg;
    if (!jpeg.handle) return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(jpeg.handle, data, size, &width, &height, &subsampling, &colorspace) != 0) return nullptr;
    // Oversized sources are refused from the header, before any pixel memory is taken.
    if (!sourceAllowed(width, height)) return nullptr;
    auto decoded = jpegDecodeSize(width, height, maxPixels);
    if (!decoded) return nullptr;
    std::tie(width, height) = *decoded;
    // Given the scaled width and height, tjDecompress2 picks the matching factor; the pitch of
    // width * 4 packs rows as Image expects.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // BGRA fills the alpha byte with 0xFF: a JPEG is opaque, so it is already premultiplied.
    int failed = tjDecompress2(jpeg.handle, data, size, reinterpret_cast<unsigned char*>(pixels.data()), width,
                               width * 4, height, TJPF_BGRA, 0);
    // A warning (a truncated scan, say) still leaves a full-size picture, as viewers show it.
    if (failed && tjGetErrorCode(jpeg.handle) != TJERR_WARNING) return nullptr;
    // Marked opaque so painting may copy it instead of blending.
    auto image = std::make_shared<Image>(width, height, 1.0, std::move(pixels));
    image->setOpaque(true);
    return image;
}

std::shared_ptr<Image> ImageDecoder::decodePng(std::string_view bytes, std::int64_t maxPixels)
{
    PngRowReader reader(bytes);
    // The source limit is checked on the header before any rows are decoded.
    if (!reader.isValid() || !sourceAllowed(reader.width(), reader.height())) return nullptr;
    std::int64_t pixels = std::int64_t{reader.width()} * reader.height();
    // An interlaced picture within the limit is read whole, every row of it.
    if (pixels <= maxPixels || (reader.isInterlaced() && pixels <= kMaxPixels))
        return shrunkToFit(decodeWholePng(bytes), maxPixels);
    // Only non-interlaced pictures over maxPixels reach here, along with interlaced ones over
    // kMaxPixels. For example, a non-interlaced 10000 x 5000 picture (50M) at the 8M limit streams
    // into 4000 x 2000.
    return shrunkWhileReading(reader, maxPixels);
}

std::shared_ptr<Image> ImageDecoder::decodeWholePng(std::string_view bytes)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) return nullptr;
    // The stricter kMaxPixels bound applies because this decodes at full size.
    if (!dimensionsAllowed(png.image.width, png.image.height)) return nullptr;
    png.image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(png.image.width) * png.image.height);
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), static_cast<png_int_32>(png.image.width * 4),
                               nullptr))
        return nullptr;
    // libpng gives straight alpha, so it is premultiplied here.
    premultiply(pixels);
    return std::make_shared<Image>(static_cast<int>(png.image.width), static_cast<int>(png.image.height), 1.0,
                                   std::move(pixels));
}

std::shared_ptr<Image> ImageDecoder::decodeWebP(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) return nullptr;
    if (!dimensionsAllowed(features.width, features.height)) return nullptr;
    // Allocation happens only after the header passed dimensionsAllowed.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(features.width) * features.height);
    std::size_t byteCount = pixels.size() * sizeof(std::uint32_t);
    // The decoder writes into the caller's buffer at a pitch of width * 4 and fails when the data
    // is bad or the buffer is too small.
    if (!WebPDecodeBGRAInto(data, bytes.size(), reinterpret_cast<std::uint8_t*>(pixels.data()), byteCount,
                            features.width * 4))
        return nullptr;
    // Without alpha every pixel is opaque, and premultiplying would change nothing.
    if (features.has_alpha) premultiply(pixels);
    return std::make_shared<Image>(features.width, features.height, 1.0, std::move(pixels));
}

} // namespace ui
