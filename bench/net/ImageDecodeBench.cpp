// Decoding an 800 x 1200 page in megapixels per second: JPEG, PNG and WebP through the app's
// decoder, beside TurboJPEG decoding the same JPEG into a ready buffer as the ceiling.

#include "bench/support/GoalFigures.h"
#include "bench/support/KeptJpegDecoder.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageDecoder.h"

#include <benchmark/benchmark.h>

#include <png.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 1200;
// Each figure counts one page as 800 × 1200 / 1e6 = 0.96 megapixels, and report multiplies it by
// the iteration count.
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// Something like a comic page: a paper tone, panels with gradients and ink strokes, some noise.
const std::vector<std::uint8_t>& pagePixels()
{
    // The page is built once, on first call, and kept. The fixed seed gives every run and every
    // format the same noise.
    static const std::vector<std::uint8_t> rgb = [] {
        std::vector<std::uint8_t> out(kWidth * kHeight * 3);
        std::mt19937 random(7);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The page is cut into panels 400 pixels wide and 300 tall, giving 2 columns and 4
                // rows numbered 0 to 7. For example, x = 450 and y = 650 gives (2) * 2 + 1 = 5.
                int panel = (y / 300) * 2 + (x / 400);
                // The first 12 pixels of each panel column and row form a gutter of flat
                // near-white 250.
                bool gutter = x % 400 < 12 || y % 300 < 12;
                // Inside a panel the shade swings 100 either way around 120, so it spans 20 to 220
                // before noise is added.
                double shade = gutter ? 250 : 120 + 100 * std::sin((x + panel * 37) / 53.0) * std::cos(y / 71.0);
                // A pixel is ink where the sum modulo 97 falls in 0 to 2, about 3 in 97 panel
                // pixels, and ink is drawn at a flat 20.
                bool ink = !gutter && ((x * 7 + y * 3 + panel * 11) % 97 < 3);
                int noise = static_cast<int>(random() % 9) - 4;
                auto* p = &out[(y * kWidth + x) * 3];
                for (int c = 0; c < 3; ++c) {
                    // The per-channel tint is (c * 6 * panel) % 30. For panel 3 that is 0, 18 and
                    // 6 for the three channels. The clamp keeps noise within a byte.
                    int v = ink ? 20 : static_cast<int>(shade) + noise + c * 6 * panel % 30;
                    p[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
                }
            }
        }
        return out;
    }();
    return rgb;
}

std::string jpegPage()
{
    static const std::string bytes = [] {
        tjhandle handle = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // TurboJPEG allocates the output at quality 85 with 4:2:0 chroma subsampling, and the
        // buffer must be released with tjFree.
        tjCompress2(handle, pagePixels().data(), kWidth, kWidth * 3, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 85, 0);
        std::string result(reinterpret_cast<char*>(out), size);
        tjFree(out);
        tjDestroy(handle);
        return result;
    }();
    return bytes;
}

std::string pngPage()
{
    static const std::string bytes = [] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        // With a null buffer this call only reports the size it needs. The second call writes, and
        // the resize trims to the size actually written.
        png_image_write_to_memory(&image, nullptr, &size, 0, pagePixels().data(), 0, nullptr);
        std::string result(size, '\0');
        png_image_write_to_memory(&image, result.data(), &size, 0, pagePixels().data(), 0, nullptr);
        result.resize(size);
        return result;
    }();
    return bytes;
}

std::string webpPage()
{
    static const std::string bytes = [] {
        std::uint8_t* out = nullptr;
        // The page is encoded as lossy WebP at quality 80, and libwebp's buffer is returned
        // through WebPFree.
        std::size_t size = WebPEncodeRGB(pagePixels().data(), kWidth, kHeight, kWidth * 3, 80, &out);
        std::string result(reinterpret_cast<char*>(out), size);
        WebPFree(out);
        return result;
    }();
    return bytes;
}

void report(benchmark::State& state, const std::string& bytes)
{
    // kIsRate divides the total by elapsed time, which turns pages times 0.96 into megapixels per
    // second.
    state.counters["MP/s"] = benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void decodeWithImage(benchmark::State& state, const std::string& bytes)
{
    // The page is decoded once before timing, so a decoder that fails fast is reported as an error
    // rather than as a speed.
    if (!ui::Image::fromData(bytes)) {
        state.SkipWithError("the page did not decode");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ui::Image::fromData(bytes));
    report(state, bytes);
}

void BM_DecodeJpeg(benchmark::State& state)
{
    decodeWithImage(state, jpegPage());
}
void BM_DecodePng(benchmark::State& state)
{
    decodeWithImage(state, pngPage());
}
void BM_DecodeWebP(benchmark::State& state)
{
    decodeWithImage(state, webpPage());
}

// TurboJPEG alone: same file, same pixel format, a buffer made once.
void BM_TurboJpegCeiling(benchmark::State& state)
{
    std::string bytes = jpegPage();
    tjhandle handle = tjInitDecompress();
    // BGRA takes four bytes a pixel. The buffer is made outside the loop, so allocation is not
    // timed.
    std::vector<unsigned char> pixels(kWidth * kHeight * 4);
    for (auto _ : state) {
        tjDecompress2(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels.data(), kWidth,
                      kWidth * 4, kHeight, TJPF_BGRA, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    report(state, bytes);
}

// The app's decode of the page beside TurboJPEG's own into a buffer it keeps, round by round and
// each first in turns; the ratio is the app's speed as a share of TurboJPEG's (the goal: at least
// 0.95).
void BM_DecodeJpegAgainstTurboJpeg(benchmark::State& state)
{
    std::string bytes = jpegPage();
    benchgoal::KeptJpegDecoder floor;
    // This untimed first decode lets the floor's buffers reach full size before any round is
    // measured.
    floor.decode(bytes);
    std::vector<double> app, turbo;
    for (auto _ : state) {
        benchgoal::alternate(
            app.size(), [&] { app.push_back(benchgoal::timed([&] { benchmark::DoNotOptimize(ui::Image::fromData(bytes)); })); },
            [&] {
                turbo.push_back(benchgoal::timed([&] {
                    floor.decode(bytes);
                    benchmark::DoNotOptimize(floor.pixels());
                }));
            });
    }
    // The ratio compares medians, so turbo over app: 9 ms against 10 ms gives 0.9. A zero app time
    // reports 0 instead of dividing.
    double appMs = benchgoal::percentile(app, 0.5), turboMs = benchgoal::percentile(turbo, 0.5);
    state.counters["app_ms"] = appMs;
    state.counters["floor_ms"] = turboMs;
    state.counters["ratio"] = appMs > 0 ? turboMs / appMs : 0;
}

// Fixing 200 iterations gives each side 200 samples for its median.
BENCHMARK(BM_DecodeJpegAgainstTurboJpeg)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurboJpegCeiling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWebP)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
