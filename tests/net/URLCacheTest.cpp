/*
 * Exercises URLCache, which keeps responses keyed by the request URL text in a memory part and a
 * disk part, each with its own byte capacity, evicting the least recently used entry when a part
 * is full. entryFor builds a response with a binary body of chosen size and a userInfo naming the
 * entry; store and has wrap storing and lookup by that name's URL. The fixture puts the disk
 * folder under the test environment's home, and entryFiles counts the regular files there, one per
 * persisted entry. A new cache over the same folder stands for a restart.
 */
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/URLCache.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using net::CachedURLResponse;
using net::CacheStoragePolicy;
using net::URLCache;
using net::URLRequest;

constexpr std::uint64_t kMiB = 1024 * 1024;

std::string urlOf(const std::string& name)
{
    // The URL only serves as a cache key; nothing in these tests requests it.
    return "http://127.0.0.1:9/pages/" + name + ".jpg";
}

CachedURLResponse entryFor(const std::string& name, std::size_t size = 1000,
                           CacheStoragePolicy policy = CacheStoragePolicy::Allowed)
{
    net::HttpResponse response;
    response.url = urlOf(name);
    response.statusCode = 200;
    response.mimeType = "image/jpeg";
    response.headers = {{"content-type", "image/jpeg"}, {"etag", "\"" + name + "\""}};
    std::string body;
    while (body.size() < size) body += name + ";";
    body.resize(size);
    body[0] = '\0'; // bodies are bytes, not text
    // The userInfo names the entry, so a test can tell which entry a lookup returned.
    return CachedURLResponse(response, body, nlohmann::json{{"stored", name}}, policy);
}

void store(URLCache& cache, const std::string& name, std::size_t size = 1000,
           CacheStoragePolicy policy = CacheStoragePolicy::Allowed)
{
    cache.storeCachedResponse(entryFor(name, size, policy), URLRequest(urlOf(name)));
}

bool has(URLCache& cache, const std::string& name)
{
    return cache.cachedResponseForRequest(URLRequest(urlOf(name))) != nullptr;
}

class URLCacheTest : public ::testing::Test {
protected:
    fs::path diskPath() const { return m_environment.home() / "cache"; }
    std::unique_ptr<URLCache> makeCache(std::uint64_t memory, std::uint64_t disk) const
    {
        return std::make_unique<URLCache>(memory, disk, diskPath());
    }
    std::size_t entryFiles() const
    {
        std::size_t count = 0;
        std::error_code ec;
        // With the error_code form a missing folder yields no items, so the count is 0 rather than
        // an exception; subfolders are not counted.
        for (auto& item : fs::directory_iterator(diskPath(), ec)) count += item.is_regular_file() ? 1 : 0;
        return count;
    }

    testsupport::TestEnvironment m_environment;
};

TEST_F(URLCacheTest, StoredEntryIsVisibleAtOnceWithEveryPart)
{
    // Three layouts: both parts, disk only (memory 0) and memory only (disk 0); the entry must be
    // found right after storing in each.
    for (auto [memory, disk] : {std::pair{kMiB, kMiB}, {0 * kMiB, kMiB}, {kMiB, 0 * kMiB}}) {
        SCOPED_TRACE(testing::Message() << "memory " << memory << ", disk " << disk);
        auto cache = makeCache(memory, disk);
        CachedURLResponse stored = entryFor("a");
        cache->storeCachedResponse(stored, URLRequest(urlOf("a")));
        auto found = cache->cachedResponseForRequest(URLRequest(urlOf("a")));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->response(), stored.response());
        EXPECT_EQ(found->data(), stored.data());
        EXPECT_EQ(found->userInfo(), stored.userInfo());
        EXPECT_EQ(found->storagePolicy(), CacheStoragePolicy::Allowed);
        EXPECT_FALSE(cache->cachedResponseForRequest(URLRequest(urlOf("b"))));
        // Keys are the exact text: another spelling of the same resource is another entry.
        EXPECT_FALSE(cache->cachedResponseForRequest(URLRequest(urlOf("a") + "?")));
        // All three iterations share one folder, so it is emptied before the next cache opens it.
        cache->removeAllCachedResponses();
    }
}

TEST_F(URLCacheTest, MemoryEvictsTheLeastRecentlyUsedEntry)
{
    // Entries of this size each cost the same, so a capacity of 3 * cost holds three of them and
    // not four.
    std::uint64_t cost = entryFor("a").cost();
    auto cache = makeCache(3 * cost, 0);
    store(*cache, "a");
    store(*cache, "b");
    store(*cache, "c");
    EXPECT_TRUE(has(*cache, "a")); // a is now the most recent one
    // Reading a made it recent, so storing d evicts b, the least recent of a, b and c.
    store(*cache, "d");
    EXPECT_FALSE(has(*cache, "b"));
    for (const char* name : {"a", "c", "d"}) EXPECT_TRUE(has(*cache, name)) << name;
    EXPECT_LE(cache->currentMemoryUsage(), cache->memoryCapacity());

    store(*cache, "huge", 4 * cost); // larger than the whole memory part
    // An entry over the whole capacity is not kept, and, as a still being found shows, pushes out
    // no existing entry.
    EXPECT_FALSE(has(*cache, "huge"));
    EXPECT_TRUE(has(*cache, "a"));
}

TEST_F(URLCacheTest, DiskEvictsTheLeastRecentlyUsedEntryAcrossARestart)
{
    std::uint64_t capacity = 0;
    {
        auto probe = makeCache(0, 100 * kMiB);
        store(*probe, "a", 10000);
        // One 10000-byte entry's disk usage is measured with a large throwaway cache; three times
        // that plus 100 fits three entries but not four.
        capacity = probe->currentDiskUsage() * 3 + 100; // room for three entries
        // Emptied so the measuring entry does not count in the next cache over the same folder.
        probe->removeAllCachedResponses();
    }
    {
        auto cache = makeCache(0, capacity);
        store(*cache, "a", 10000);
        store(*cache, "b", 10000);
        store(*cache, "c", 10000);
        EXPECT_TRUE(has(*cache, "a"));
        store(*cache, "d", 10000);
        EXPECT_FALSE(has(*cache, "b"));
        // One file per entry: the evicted entry's file is gone.
        EXPECT_EQ(entryFiles(), 3u);
    }
    auto restarted = makeCache(0, capacity);
    // The restarted cache rebuilds usage from the files: three entries, that is, capacity minus
    // the 100 spare bytes.
    EXPECT_EQ(restarted->currentDiskUsage(), capacity - 100 - 0);
    store(*restarted, "e", 10000); // c was used longest ago: a was read after it, then d stored
    EXPECT_FALSE(has(*restarted, "c"));
    for (const char* name : {"a", "d", "e"}) EXPECT_TRUE(has(*restarted, name)) << name;
    EXPECT_LE(restarted->currentDiskUsage(), restarted->diskCapacity());
}

TEST_F(URLCacheTest, EntriesSurviveARestartButMemoryOnlyOnesDoNot)
{
    {
        auto cache = makeCache(kMiB, kMiB);
        store(*cache, "kept");
        store(*cache, "memory", 1000, CacheStoragePolicy::AllowedInMemoryOnly);
        // NotAllowed is not stored at all, while AllowedInMemoryOnly is kept as long as this cache
        // lives.
        store(*cache, "refused", 1000, CacheStoragePolicy::NotAllowed);
        EXPECT_TRUE(has(*cache, "memory"));
        EXPECT_FALSE(has(*cache, "refused"));
    }
    auto restarted = makeCache(kMiB, kMiB);
    auto kept = restarted->cachedResponseForRequest(URLRequest(urlOf("kept")));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data(), entryFor("kept").data());
    EXPECT_EQ(kept->response(), entryFor("kept").response());
    EXPECT_EQ(kept->userInfo()["stored"], "kept");
    // The memory-only entry left no file, so the restarted cache cannot find it.
    EXPECT_FALSE(has(*restarted, "memory"));
}

TEST_F(URLCacheTest, RemoveAllEmptiesBothPartsForGood)
{
    {
        auto cache = makeCache(kMiB, kMiB);
        for (const char* name : {"a", "b", "c"}) store(*cache, name);
        cache->removeAllCachedResponses();
        for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(has(*cache, name)) << name;
        EXPECT_EQ(cache->currentMemoryUsage(), 0u);
        EXPECT_EQ(cache->currentDiskUsage(), 0u);
        EXPECT_EQ(entryFiles(), 0u);
        // Clearing does not disable the cache: a later store works and persists, as the restart
        // below shows.
        store(*cache, "after");
        EXPECT_TRUE(has(*cache, "after"));
    }
    auto restarted = makeCache(kMiB, kMiB);
    EXPECT_FALSE(has(*restarted, "a"));
    EXPECT_TRUE(has(*restarted, "after"));
}

TEST_F(URLCacheTest, DamagedFilesReadAsMissingAndGoAway)
{
    {
        auto cache = makeCache(0, kMiB);
        for (const char* name : {"truncated", "garbage", "intact"}) store(*cache, name);
    }
    // Entry files are named by the MD5 hex of the URL text, which lets the test reach a given
    // entry's file.
    fs::path truncated = diskPath() / foundation::md5Hex(urlOf("truncated"));
    // Cutting the last 10 bytes leaves a file with an entry's start but not its end.
    fs::resize_file(truncated, fs::file_size(truncated) - 10);
    std::ofstream(diskPath() / foundation::md5Hex(urlOf("garbage")), std::ios::trunc) << "not an entry";
    // A temporary-looking file for a key never stored, as an interrupted write would leave.
    std::ofstream(diskPath() / (foundation::md5Hex(urlOf("x")) + ".tmp.1.2")) << "left by a crash";

    auto cache = makeCache(0, kMiB);
    EXPECT_FALSE(has(*cache, "truncated"));
    EXPECT_FALSE(has(*cache, "garbage"));
    EXPECT_TRUE(has(*cache, "intact"));
    // By now the truncated, garbage and temporary files are gone, leaving only the intact entry's.
    EXPECT_EQ(entryFiles(), 1u);
}

TEST_F(URLCacheTest, AnUnwritableDiskFolderLeavesTheMemoryPartWorking)
{
    fs::path blocked = m_environment.home() / "blocked";
    // A plain file sits where the disk folder's parent should be, so the folder cannot be made.
    std::ofstream(blocked) << "a file where the folder should be";
    URLCache cache(kMiB, kMiB, blocked / "cache");
    store(cache, "a");
    EXPECT_TRUE(has(cache, "a"));
    // Nothing reaches disk, but the memory part still stores and finds the entry.
    EXPECT_EQ(cache.currentDiskUsage(), 0u);
}

TEST_F(URLCacheTest, SeveralThreadsStoreAndLookUpSafely)
{
    std::uint64_t cost = entryFor("t0-0").cost();
    // Memory holds 20 and disk 40 of these entries, fewer than the 120 names four threads use, so
    // evictions run throughout.
    auto cache = makeCache(20 * cost, 40 * cost);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i) {
                // Each thread goes over its 30 names five times (150 rounds) and looks up the same
                // index among the next thread's names, which that thread may be storing or
                // evicting meanwhile.
                std::string name = "t" + std::to_string(t) + "-" + std::to_string(i % 30);
                store(*cache, name);
                auto other = "t" + std::to_string((t + 1) % 4) + "-" + std::to_string(i % 30);
                // A miss is allowed; a hit must carry exactly the body entryFor builds for that
                // name.
                if (auto found = cache->cachedResponseForRequest(URLRequest(urlOf(other))))
                    if (found->data() != entryFor(other).data()) ++wrong;
                // Thread 0 clears everything at i = 49, 99 and 149 while the others keep going.
                if (i % 50 == 49 && t == 0) cache->removeAllCachedResponses();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(cache->currentMemoryUsage(), cache->memoryCapacity());
    EXPECT_LE(cache->currentDiskUsage(), cache->diskCapacity());
}

TEST_F(URLCacheTest, RelativeDiskPathsLiveInTheBundleFolderOfTheCaches)
{
    URLCache cache(kMiB, kMiB, "Pages");
    // A relative disk path is placed inside a bundle-named folder under the sandbox caches folder.
    EXPECT_EQ(cache.diskDirectory(), foundation::Sandbox::cachesDirectory() / "com.lumeko.comic" / "Pages");

    auto replacement = std::make_shared<URLCache>(kMiB, kMiB, diskPath());
    // Replaces the process-wide cache; shared() then returns the same pointer.
    URLCache::setShared(replacement);
    EXPECT_EQ(URLCache::shared(), replacement);
}

} // namespace
