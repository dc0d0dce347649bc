/*
 * Tests how encoded pictures become `Image` objects through `Image::fromData` and the static
 * helpers of `ImageDecoder`. `rgbaPixels` and `twoBands` build raw RGBA buffers, which the
 * `testsupport` encoders turn into JPEG, PNG or WebP bytes. `pngClaiming`, `jpegClaiming` and
 * `webpClaiming`, helped by `crc32` and `putBigEndian`, rewrite a small valid file's header so it
 * claims another size. The tests check format sniffing, header-only dimensions, premultiplied ARGB
 * output, refusal of non-images and oversized headers, shrinking to the pixel limit or a caller's
 * limit, and the bounds of `dimensionsAllowed`.
 */
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"

#include <gtest/gtest.h>

#include "support/EncodedImages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

namespace {

using ui::Image;
using testsupport::encodePng;
using testsupport::encodeWebP;
using ui::ImageDecoder;

// One pixel as four 8-bit channels, in the order `rgbaPixels` writes them out.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// width x height of `fill`, with the first pixels replaced by `first`.
std::vector<std::uint8_t> rgbaPixels(int width, int height, Rgba fill, const std::vector<Rgba>& first = {})
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Pixels are laid out row-major from the top-left, so `first` overrides the leading pixels of
    // row 0. With `corner = {half, clear}`, pixel 0 is half, pixel 1 is clear, and the other 598
    // are the fill.
    for (int i = 0; i < width * height; ++i) {
        Rgba p = i < static_cast<int>(first.size()) ? first[i] : fill;
        out.insert(out.end(), {p.r, p.g, p.b, p.a});
    }
    return out;
}

std::string encodeJpeg(int width, int height, Rgba fill)
{
    return testsupport::encodeJpeg(width, height, rgbaPixels(width, height, fill));
}

// A decoded pixel is a packed 0xAARRGGBB word, returned here as {A, R, G, B}. For example,
// 0x80643219 gives {128, 100, 50, 25}. `at` throws on an index past the end, and gtest reports
// that as a failure.
std::array<int, 4> argb(const Image& image, int index)
{
    std::uint32_t p = image.pixels().at(static_cast<std::size_t>(index));
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

void expectNear(std::array<int, 4> actual, std::array<int, 4> expected, int tolerance)
{
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(ImageDecoderTest, DecodesEachFormatIntoPremultipliedArgbAtScaleOne)
{
    // `clear` has a nonzero colour under alpha 0, so the test can check that premultiplying wipes
    // that colour to zero.
    const Rgba half{200, 100, 50, 128}, clear{10, 20, 30, 0}, opaque{200, 100, 50, 255};
    const std::vector<Rgba> corner = {half, clear};
    // (200*128+127)/255 = 100, (100*128+127)/255 = 50, (50*128+127)/255 = 25.
    const std::array<int, 4> premultipliedHalf = {128, 100, 50, 25};
    // 30 x 20 is 600 pixels. Index 599, the last pixel, is always opaque, so every format can be
    // checked there.
    auto translucent = rgbaPixels(30, 20, opaque, corner);

    struct Case {
        const char* name;
        std::string bytes;
        ImageDecoder::Format format;
        int tolerance;
        bool hasAlpha;
    };
    // JPEG has no alpha channel and lossy WebP is given only opaque pixels, so both skip the
    // corner checks. Their tolerances of 3 and 4 allow for compression error, while the lossless
    // formats must match exactly.
    const std::vector<Case> cases = {
        {"JPEG", encodeJpeg(30, 20, opaque), ImageDecoder::Format::Jpeg, 3, false},
        {"PNG", encodePng(30, 20, translucent), ImageDecoder::Format::Png, 0, true},
        {"lossless WebP", encodeWebP(30, 20, translucent, true), ImageDecoder::Format::WebP, 0, true},
        {"lossy WebP", encodeWebP(30, 20, rgbaPixels(30, 20, opaque), false), ImageDecoder::Format::WebP, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::sniff(c.bytes), c.format);
        EXPECT_EQ(ImageDecoder::dimensions(c.bytes), (std::pair{30, 20})) << "read from the header alone";
        auto image = Image::fromData(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), 30);
        EXPECT_EQ(image->pixelHeight(), 20);
        EXPECT_EQ(image->scale(), 1.0);
        EXPECT_EQ(image->size(), (ui::Size{30, 20}));
        ASSERT_EQ(image->pixels().size(), 600u);
        // Lossy WebP holds only opaque pixels yet must still report false, so opacity follows from
        // the format, not from scanning the pixels.
        EXPECT_EQ(image->isOpaque(), c.format == ImageDecoder::Format::Jpeg) << "only a JPEG is known to be opaque";
        expectNear(argb(*image, 599), {255, 200, 100, 50}, c.tolerance);
        if (c.hasAlpha) {
            expectNear(argb(*image, 0), premultipliedHalf, c.tolerance);
            expectNear(argb(*image, 1), {0, 0, 0, 0}, 0);
        }
    }
}

TEST(ImageDecoderTest, AnythingButAnImageGivesNothing)
{
    std::string png = encodePng(8, 8, rgbaPixels(8, 8, {1, 2, 3, 255}));
    std::string webp = encodeWebP(8, 8, rgbaPixels(8, 8, {1, 2, 3, 255}), true);
    // Each case starts like a real file or container, with a magic number, a signature or a
    // truncated valid encoding. The RIFF case is 16 bytes declaring WAVE, with its length given
    // because it contains NUL bytes.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "<html>not an image</html>"},
        {"JPEG magic then garbage", std::string("\xFF\xD8\xFF\xE0garbage bytes that are no JPEG")},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut in the pixel data", png.substr(0, png.size() - 20)},
        {"WebP cut short", webp.substr(0, 20)},
        {"RIFF of another kind", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(Image::fromData(bytes)) << name;
    // Without a header there is no size either; a header followed by broken pixels still has one.
    for (const char* headerless : {"empty", "text", "JPEG magic then garbage", "PNG signature only", "WebP cut short"}) {
        // Each listed name must match a case exactly, since `found` is dereferenced unchecked.
        auto found = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.first == std::string(headerless); });
        EXPECT_FALSE(ImageDecoder::dimensions(found->second)) << headerless;
    }
    EXPECT_EQ(ImageDecoder::dimensions(png.substr(0, png.size() - 20)), (std::pair{8, 8}));
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, an all-ones start and a final
// inversion. This is the checksum PNG chunks carry.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int length)
{
    // Writes most significant byte first, in place. For example, 0x1234 with length 2 gives bytes
    // 0x12, 0x34. Only the low `length` bytes of `value` survive, and `at + length` must lie
    // within `bytes`.
    for (int i = 0; i < length; ++i) bytes[at + i] = static_cast<char>((value >> (8 * (length - 1 - i))) & 0xff);
}

// Small valid pictures whose headers are rewritten to claim another size.
std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
    // IHDR starts at byte 16 (width, height); its CRC covers the chunk type and data.
    std::string png = encodePng(4, 4, rgbaPixels(4, 4, {1, 2, 3, 255}));
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // The 8-byte signature, 4-byte length and "IHDR" type put the 13 data bytes at 16..28 and the
    // CRC at 29. `substr(12, 17)` is the type plus the data, so the recomputed CRC keeps the chunk
    // consistent and the claimed size is the only thing that changes.
    putBigEndian(png, 29, crc32(png.substr(12, 17)), 4);
    return png;
}

std::string jpegClaiming(std::uint32_t width, std::uint32_t height)
{
    // The frame header (FF C0) holds height then width after its length and precision.
    std::string jpeg = encodeJpeg(4, 4, {1, 2, 3, 255});
    // FF C0 opens the baseline frame header. After the marker come the 2 length bytes and 1
    // precision byte, which puts height at +5 and width at +7. Each is 16 bits, so claims above
    // 65535 keep only their low 16 bits.
    auto frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

std::string webpClaiming(std::uint32_t width, std::uint32_t height)
{
    // Lossless: after the 0x2F signature, 14 bits of width - 1 and 14 bits of height - 1.
    std::string webp = encodeWebP(4, 4, rgbaPixels(4, 4, {1, 2, 3, 255}), true);
    // Skips the "VP8L" tag and its 4-byte chunk size to reach the signature byte.
    auto signature = webp.find("VP8L") + 8;
    EXPECT_EQ(static_cast<unsigned char>(webp[signature]), 0x2F);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<unsigned char>(webp[signature + 1 + i])) << (8 * i);
    // The 32 little-endian bits hold width - 1 in bits 0..13 and height - 1 in bits 14..27, and
    // the mask keeps the top four bits. A claim of 16384 fills its 14 bits exactly (16383 =
    // 0x3FFF), so larger claims do not fit.
    bits = (bits & 0xF0000000u) | (width - 1) | ((height - 1) << 14);
    for (int i = 0; i < 4; ++i) webp[signature + 1 + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    return webp;
}

TEST(ImageDecoderTest, HeadersClaimingHugePicturesAreRefusedBeforeDecoding)
{
    const std::vector<std::pair<const char*, std::function<std::string(std::uint32_t, std::uint32_t)>>> formats = {
        {"PNG", pngClaiming}, {"JPEG", jpegClaiming}, {"WebP", webpClaiming}};
    for (const auto& [name, claiming] : formats) {
        SCOPED_TRACE(name);
        // The rewriting itself keeps a picture readable...
        auto same = Image::fromData(claiming(4, 4));
        ASSERT_TRUE(same);
        EXPECT_EQ(same->pixelWidth(), 4);
        // ...so only the claimed size refuses these: 16384 x 16384 is 268 megapixels.
        EXPECT_FALSE(Image::fromData(claiming(16384, 16384)));
    }
    // PNG can claim sizes beyond WebP's 14-bit range. JPEG 60000 x 10 is only 600,000 pixels, so
    // it is refused for one side's length alone, not for its area.
    EXPECT_FALSE(Image::fromData(pngClaiming(60000, 60000)));
    EXPECT_FALSE(Image::fromData(jpegClaiming(60000, 10)));
}

// width x height, the upper half one colour and the lower half another.
std::vector<std::uint8_t> twoBands(int width, int height, Rgba upper, Rgba lower)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The split is by byte offset at half the buffer, which falls on a row boundary for even
        // heights. For 4000 x 2500, rows 0..1249 are upper.
        const Rgba& p = i < pixels.size() / 2 ? upper : lower;
        pixels[i] = p.r;
        pixels[i + 1] = p.g;
        pixels[i + 2] = p.b;
        pixels[i + 3] = p.a;
    }
    return pixels;
}

// JPEG shrinks by the largest eighth that fits the limit. At 4000 x 2500, 7/8 gives 3500 x 2188
// (7,658,000 pixels). At 7000 x 7000, 4/8 would give 12.25M, so 3/8 gives 2625 x 2625 (6,890,625).
// PNG scales by sqrt(8M / 8.1M) ≈ 0.99381, flooring 3000 x 2700 to 2981 x 2683 (7,998,023).
TEST(ImageDecoderTest, PicturesOverThePixelLimitDecodeScaledDownExceptWebPWhichIsRefused)
{
    // 10 megapixels: over the limit by a little.
    EXPECT_FALSE(Image::fromData(webpClaiming(4000, 2500)));

    const Rgba red{200, 10, 10, 255}, blue{10, 10, 200, 255};
    struct Case {
        const char* name;
        std::string bytes;
        int decodedWidth, decodedHeight;
    };
    const Case cases[] = {
        {"JPEG by 7/8", testsupport::encodeJpeg(4000, 2500, twoBands(4000, 2500, red, blue)), 3500, 2188},
        {"JPEG at exactly the limit, as it is", testsupport::encodeJpeg(2000, 4000, twoBands(2000, 4000, red, blue)),
         2000, 4000},
        {"a 49-megapixel JPEG photo, by 3/8", testsupport::encodeJpeg(7000, 7000, twoBands(7000, 7000, red, blue)),
         2625, 2625},
        // 8.1 megapixels.
        {"PNG, read row by row into the limit", encodePng(3000, 2700, twoBands(3000, 2700, red, blue)), 2981, 2683},
        {"interlaced PNG, from the rows of its last pass",
         testsupport::encodeInterlacedPng(3000, 2700, twoBands(3000, 2700, red, blue)), 2981, 2683},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::fromData(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.decodedWidth);
        EXPECT_EQ(image->pixelHeight(), c.decodedHeight);
        // Widened to 64 bits so the product cannot overflow `int`.
        EXPECT_LE(std::int64_t{image->pixelWidth()} * image->pixelHeight(), ImageDecoder::kMaxPixels);
        // The picture itself, the right way up.
        expectNear(argb(*image, 0), {255, 200, 10, 10}, 3);
        // The first pixel must come from the red top band and the last from the blue bottom band,
        // so a decode that flipped or swapped the rows would fail here.
        expectNear(argb(*image, static_cast<int>(image->pixels().size()) - 1), {255, 10, 10, 200}, 3);
    }

    // Cut short in its pixels, a large PNG is no picture, as a small one is not.
    std::string png = cases[3].bytes;
    EXPECT_FALSE(Image::fromData(png.substr(0, png.size() / 2)));
}

TEST(ImageDecoderTest, ARowByRowShrinkAveragesThePixelsOfEachBlock)
{
    const Rgba white{255, 255, 255, 255}, clear{0, 0, 0, 0}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // Four 2 x 2 blocks: white with three clear pixels, red and blue alternating, all red, all blue.
    const std::vector<Rgba> rows = {white, clear, red, blue, //
                                    clear, clear, blue, red, //
                                    red, red, blue, blue,    //
                                    red, red, blue, blue};
    auto bytes = encodePng(4, 4, rgbaPixels(4, 4, clear, rows));
    // A limit of 4 pixels turns the 4 x 4 picture into 2 x 2 blocks.
    auto image = Image::fromData(bytes, 4);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelWidth(), 2);
    ASSERT_EQ(image->pixelHeight(), 2);
    // Averaged premultiplied: a quarter of opaque white is a quarter-transparent white.
    expectNear(argb(*image, 0), {64, 64, 64, 64}, 0);
    expectNear(argb(*image, 1), {255, 128, 0, 128}, 0);
    expectNear(argb(*image, 2), {255, 255, 0, 0}, 0);
    expectNear(argb(*image, 3), {255, 0, 0, 255}, 0);
}

TEST(ImageDecoderTest, ASmallerLimitForPicturesShownSmallShrinksEveryFormatToFitIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;
    };
    const Case cases[] = {
        {"JPEG, by the library's factor 1/8", encodeJpeg(7000, 7000, {200, 10, 10, 255}), 875, 875},
        {"PNG, read row by row into it", encodePng(2000, 1000, rgbaPixels(2000, 1000, {200, 10, 10, 255})), 1414, 707},
        {"interlaced PNG, decoded whole then shrunk",
         testsupport::encodeInterlacedPng(2000, 1000, rgbaPixels(2000, 1000, {200, 10, 10, 255})), 1414, 707},
        {"WebP, decoded whole then shrunk", encodeWebP(2000, 1000, rgbaPixels(2000, 1000, {200, 10, 10, 255})), 1414,
         707},
        {"within the limit, as it is", encodeJpeg(1000, 1000, {200, 10, 10, 255}), 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a 1,000,000-pixel limit, JPEG's 2/8 would still be 1750 x 1750 (3.06M), so it takes
        // 1/8, giving 875 x 875. Other formats scale by sqrt(1M / 2M), giving 1414 x 707 (999,698
        // pixels).
        auto image = Image::fromData(c.bytes, 1'000'000);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        // The mask drops alpha. With a uniform fill, averaging must leave the colour exactly (200,
        // 10, 10).
        EXPECT_EQ(image->pixels()[image->pixels().size() / 2] & 0xffffff, 0xc80a0au);
    }
}

// A side of 16385 is refused even when the area is small. 800 x 10000 (8M pixels) passes, but one
// more row exceeds the pixel count. Zero or negative sides are refused.
TEST(ImageDecoderTest, DimensionLimits)
{
    EXPECT_TRUE(ImageDecoder::dimensionsAllowed(1, 1));
    EXPECT_TRUE(ImageDecoder::dimensionsAllowed(800, 10000)); // a long strip
    EXPECT_FALSE(ImageDecoder::dimensionsAllowed(400, 16385));
    EXPECT_FALSE(ImageDecoder::dimensionsAllowed(800, 10001));
    EXPECT_FALSE(ImageDecoder::dimensionsAllowed(10000, 10000)); // 100 megapixels
    EXPECT_FALSE(ImageDecoder::dimensionsAllowed(0, 10));
    EXPECT_FALSE(ImageDecoder::dimensionsAllowed(-1, 10));
}

} // namespace
