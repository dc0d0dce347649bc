// Request round trip from the local content server to the success callback, and URL-cache hits.

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLCache.h"
#include "tools/content-server/ContentServer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

void BM_RequestRoundTrip(benchmark::State& state)
{
    // Each argument gets a content server of its own, started and stopped within this run.
    contentserver::ContentServer server;
    if (!server.start()) {
        state.SkipWithError("the content server did not start");
        return;
    }
    net::HttpClientOptions options;
    options.acceptableContentTypes = {"text/html", "text/json"};
    net::HttpClient client(options);
    // range(0) becomes the limit query, 6 or 60, so json_bytes shows how the answer grows with it.
    std::string url = server.baseURL() + "/api/mh/getBoutique.php?page=0&limit=" + std::to_string(state.range(0)) + "&os=ios";
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Either callback sets done. runUntil pumps the main run loop until then, or for at most
        // 30 seconds.
        bool done = false;
        client.get(
            url, {},
            [&](const net::HttpResult& result) {
                // The size recorded is that of the JSON re-serialized from the last round.
                bytes = result.json.dump().size();
                done = true;
            },
            [&](const net::HttpError& error) {
                state.SkipWithError(error.description().c_str());
                done = true;
            });
        foundation::RunLoop::main().runUntil([&] { return done; }, 30.0);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RequestRoundTrip)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

// A cache of page-sized entries; range(0) = 1 looks up in memory, 0 forces the disk part.
void BM_URLCacheHit(benchmark::State& state)
{
    bool inMemory = state.range(0) == 1;
    std::random_device rd;
    // A random folder name keeps separate runs from sharing disk entries.
    auto folder = std::filesystem::temp_directory_path() / ("lumeko-bench-" + std::to_string(rd()));
    {
        // Memory holds 20 MiB, or nothing when range(0) is 0, which sends every lookup to the 100
        // MiB disk part. 50 entries of 200 KiB total about 10 MiB, which fits in memory.
        net::URLCache cache(inMemory ? 20u << 20 : 0, 100u << 20, folder);
        std::string body(200 * 1024, '\0');
        std::mt19937 random(1);
        for (auto& byte : body) byte = static_cast<char>(random());
        net::HttpResponse head{"http://127.0.0.1:1/img/page/1/1/1.jpg", 200, {{"content-type", "image/jpeg"}}, "image/jpeg"};
        for (int i = 0; i < 50; ++i)
            cache.storeCachedResponse(net::CachedURLResponse(head, body), net::URLRequest(head.url + "?" + std::to_string(i)));
        int i = 0;
        for (auto _ : state) {
            // Lookups cycle through keys 0 to 49, so every one hits a stored entry.
            auto entry = cache.cachedResponseForRequest(net::URLRequest(head.url + "?" + std::to_string(i++ % 50)));
            benchmark::DoNotOptimize(entry);
        }
    }
    // The inner scope destroys the cache before its folder is removed.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_URLCacheHit)->ArgName("memory")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
