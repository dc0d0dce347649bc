/*
 * Encodes an Image as PNG bytes with libpng's simplified write API. Its premultiplied ARGB pixels
 * are first turned into straight RGBA bytes. Those bytes are then written to memory twice: once to
 * learn the size, then into a string of that size. Any failure returns an empty optional and, if
 * the caller passed an error string, stores the reason in it.
 */
#include "platform/ui/ImageEncoder.h"

#include "platform/ui/Image.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace ui {

namespace {

// The image's premultiplied native-endian ARGB pixels as straight RGBA bytes.
std::vector<unsigned char> straightRGBA(const Image& image)
{
    std::vector<unsigned char> bytes(image.pixels().size() * 4);
    std::size_t i = 0;
    for (std::uint32_t pixel : image.pixels()) {
        unsigned a = pixel >> 24;
        unsigned channels[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
        // Undoes premultiplication with rounding: a = 128, c = 64 gives (16320 + 64) / 128 = 128.
        // A fully transparent pixel gets colour 0 rather than a division by zero.
        for (unsigned c : channels) bytes[i++] = static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
        bytes[i++] = static_cast<unsigned char>(a);
    }
    return bytes;
}

void setError(std::string* error, const std::string& text)
{
    if (error) *error = text;
}

} // namespace

std::optional<std::string> ImageEncoder::encodePng(const Image& image, std::string* error)
{
    // Rejected here, before libpng is given a zero width or height.
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) {
        setError(error, "the image is empty");
        return std::nullopt;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.pixelWidth());
    png.height = static_cast<png_uint_32>(image.pixelHeight());
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba = straightRGBA(image);
    // The first pass only measures; the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        setError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        setError(error, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // Trims the string to the byte count the second pass reports.
    bytes.resize(size);
    return bytes;
}

} // namespace ui
