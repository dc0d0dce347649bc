/*
 * Builds the fixed picture payloads that faults answer with: real JPEGs that libjpeg-turbo encodes
 * from a banded grey image, a cairo PNG whose header is rewritten to claim a far larger size, a
 * grainy cairo PNG, and seeded noise. Each public accessor keeps its bytes in a function-local
 * static, so the first call encodes and every later call returns the same string, and C++ runs
 * that first initialisation once even under concurrent calls. The JPEG encoder gives an empty
 * string when libjpeg-turbo cannot start or compress.
 */
#include "tools/content-server/FaultyPictures.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace contentserver {

namespace {

// 64 * 1024 = 65536 bytes of garbage, prefix included.
constexpr std::size_t kGarbageBytes = 64 * 1024;

// Bitwise CRC-32 in the reflected form that PNG chunk checksums use: the register starts as all
// ones and is complemented at the end.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the value most significant byte first into bytes[at..at+3], which must already exist;
// 60000 (0x0000EA60) becomes 00 00 EA 60.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

std::string encodeBands(int side)
{
    // Grey diagonal bands: a real picture to decode, which still compresses well.
    std::vector<unsigned char> grey(static_cast<std::size_t>(side) * side);
    // The parity of (x + y) / 64 picks the shade, so bands run 64 pixels wide along the diagonal:
    // x + y = 70 gives 1, which is 200, and x + y = 10 gives 0, which is 60.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grey[static_cast<std::size_t>(y) * side + x] = static_cast<unsigned char>(((x + y) / 64) % 2 ? 200 : 60);
    tjhandle handle = tjInitCompress();
    if (!handle)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The pitch equals side because a grey pixel is one byte; quality 75 with grey subsampling,
    // and a nonzero result means failure, which yields an empty string.
    int failed = tjCompress2(handle, grey.data(), side, side, side, TJPF_GRAY, &buffer, &size, TJSAMP_GRAY, 75, 0);
    std::string bytes = failed ? std::string() : std::string(reinterpret_cast<char*>(buffer), size);
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

// cairo's PNG write callback: the closure is the std::string the caller passes, and every chunk is
// appended to it with success reported.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string encodeBomb()
{
    // A 1 x 1 surface gives a tiny valid PNG, and only its header dimensions are then changed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendTo, &png);
    cairo_surface_destroy(surface);
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, ..., its CRC
    // over the type and the 13 bytes of data.
    constexpr std::size_t kWidthAt = 16, kHeightAt = 20, kCrcAt = 29;
    // When cairo wrote fewer than 33 bytes, there is no full IHDR to patch, and the bytes go back
    // unchanged.
    if (png.size() < kCrcAt + 4)
        return png;
    putBigEndian(png, kWidthAt, FaultyPictures::kBombSide);
    putBigEndian(png, kHeightAt, FaultyPictures::kBombSide);
    // The CRC covers bytes 12 to 28, the 4-byte type plus 13 data bytes, so the patched header
    // still passes its checksum and a decoder believes the 60000 x 60000 size.
    putBigEndian(png, kCrcAt, crc32(png.substr(12, 17)));
    return png;
}

std::string encodePhotoPng()
{
    const int side = FaultyPictures::kPhotoSide;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Smooth colour bands with grain on top: compressors gain little on it, as on a photo.
    std::mt19937 random(20261215);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < side; ++x) {
            std::uint32_t grain = random() & 0x0F0F0F;
            // Red follows y and green follows x, scaled to 0..199, with blue at 0x60; the grain
            // adds at most 15 per channel, so 199 + 15 = 214 never carries into the next channel.
            row[x] = ((static_cast<std::uint32_t>(y * 200 / side) << 16) | (static_cast<std::uint32_t>(x * 200 / side) << 8) |
                      0x60) + grain;
        }
    }
    // Pixels were written straight into cairo's buffer, so cairo must be told before it reads the
    // surface.
    cairo_surface_mark_dirty(surface);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendTo, &png);
    cairo_surface_destroy(surface);
    return png;
}

std::string makeGarbage()
{
    std::mt19937 random(20261214);
    std::string bytes = "\xFF\xD8\xFF";
    while (bytes.size() < kGarbageBytes)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace

const std::string& FaultyPictures::huge()
{
    static const std::string bytes = encodeBands(kHugeSide);
    return bytes;
}

const std::string& FaultyPictures::small()
{
    static const std::string bytes = encodeBands(kSmallSide);
    return bytes;
}

const std::string& FaultyPictures::bomb()
{
    static const std::string bytes = encodeBomb();
    return bytes;
}

const std::string& FaultyPictures::photoPng()
{
    static const std::string bytes = encodePhotoPng();
    return bytes;
}

const std::string& FaultyPictures::garbage()
{
    static const std::string bytes = makeGarbage();
    return bytes;
}

} // namespace contentserver
