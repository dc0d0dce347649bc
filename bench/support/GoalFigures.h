#pragma once

// What the goal benchmarks share: percentiles of frame times, measurements taken in turns, one
// full-window blit as the floor a frame is compared with, the counters of an opening against its
// floor, the resident size of the process, and the content server's addresses (a server in
// another process when bench/run started one).

#include "platform/render/CairoHandles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace benchgoal {

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double rank = fraction * static_cast<double>(values.size() - 1);
    auto low = static_cast<std::size_t>(std::floor(rank));
    auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds `work` takes.
template <class Work>
double timed(Work&& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return millisecondsSince(start);
}

// Runs both measurements of a round, the app's and its floor's, in turns: each goes first every
// other round, so that neither always finds the caches as the other left them.
template <class First, class Second>
void alternate(std::size_t round, First&& first, Second&& second)
{
    if (round % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

// One full-window copy at the screen's size (375 x 667 points at 2x): the least a frame costs.
class WindowBlit {
public:
    WindowBlit()
        : m_from(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight))
        , m_to(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight))
    {
        render::ContextPtr cr(cairo_create(m_from.get()));
        cairo_set_source_rgb(cr.get(), 0.9, 0.5, 0.2);
        cairo_paint(cr.get());
    }

    double run()
    {
        return timed([this] {
            render::ContextPtr cr(cairo_create(m_to.get()));
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr.get(), m_from.get(), 0, 0);
            cairo_paint(cr.get());
            cairo_surface_flush(m_to.get());
            benchmark::DoNotOptimize(cairo_image_surface_get_data(m_to.get()));
        });
    }

private:
    static constexpr int kWidth = 750;
    static constexpr int kHeight = 1334;
    render::SurfacePtr m_from;
    render::SurfacePtr m_to;
};

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
inline double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    }
    return 0;
}

// The base address of a content server in another process, or empty.
inline std::string externalServer()
{
    const char* url = std::getenv("LUMEKO_BENCH_SERVER");
    return url ? url : "";
}

// The article host of that content server, or empty.
inline std::string externalArticleHost()
{
    const char* url = std::getenv("LUMEKO_BENCH_ARTICLE_HOST");
    return url ? url : "";
}

// Counters of an opening beside its floor (medians): the goal is at most twice the floor plus
// one blit.
inline void reportOpening(benchmark::State& state, const std::vector<double>& apps, const std::vector<double>& floors,
                          const std::vector<double>& blits)
{
    double app = percentile(apps, 0.5), floor = percentile(floors, 0.5);
    double limit = 2 * floor + percentile(blits, 0.5);
    state.counters["app_ms"] = app;
    state.counters["floor_ms"] = floor;
    state.counters["limit_ms"] = limit;
    state.counters["ratio"] = floor > 0 ? app / floor : 0;
    state.counters["holds"] = app <= limit ? 1 : 0;
}

// Frame counters of a scroll: median and 99th percentile against the median blit.
inline void reportFrames(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& blits,
                         double goalRatio)
{
    double blit = percentile(blits, 0.5);
    double p50 = percentile(frames, 0.5), p99 = percentile(frames, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["blit_ms"] = blit;
    state.counters["ratio"] = blit > 0 ? p99 / blit : 0;
    state.counters["goal_ratio"] = goalRatio;
}

} // namespace benchgoal
