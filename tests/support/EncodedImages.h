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
