#pragma once

#include <png.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

// Pictures encoded in memory, as a server would send them. An encoder's failure gives empty bytes,
// which the code under test then refuses as any broken picture.
namespace testsupport {

// width x height RGBA pixels, all mid grey and opaque-ish (0x80 in every channel).
inline std::vector<std::uint8_t> greyPixels(int width, int height)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0x80);
}

inline std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

// Writes rows of RGBA as an interlaced (Adam7) PNG into `out`; false when libpng fails. Only
// what was made before the jump point is touched after it.
inline bool writeAdam7Png(png_structp png, png_infop info, std::string* out, png_bytepp rows, int width, int height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(
        png, out,
        [](png_structp writer, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// The same pictures stored interlaced, as some encoders write large PNGs.
inline std::string encodeInterlacedPng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4));
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info && writeAdam7Png(png, info, &bytes, rows.data(), width, height);
    png_destroy_write_struct(&png, &info);
    return written ? bytes : std::string();
}

inline std::string encodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality = 95)
{
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::string bytes;
    if (tjCompress2(handle, rgba.data(), width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_444, quality, 0) == 0)
        bytes.assign(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

inline std::string encodeWebP(int width, int height, const std::vector<std::uint8_t>& rgba, bool lossless = true)
{
    std::uint8_t* out = nullptr;
    std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out)
                                : WebPEncodeRGBA(rgba.data(), width, height, width * 4, 90, &out);
    std::string bytes(reinterpret_cast<char*>(out), size);
    WebPFree(out);
    return bytes;
}

} // namespace testsupport
