/*
 * Checks the image URL cache. A stored response comes back with its response, bytes and Allowed
 * policy, plus a store-time stamp under kExpirationKey merged into its user info. Clearing empties
 * every lookup and brings disk usage to zero. The shared instance has fixed capacities and a fixed
 * directory, and willCacheResponse lowers an entry to memory-only storage. Each test gets a fresh
 * cache under its own test environment home, and pageEntry builds the one fixed response that
 * every test stores.
 */
#include "data/LKImageURLCache.h"
#include "platform/foundation/Sandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using net::CachedURLResponse;
using net::URLRequest;

const std::string kPage = "http://127.0.0.1:8080/pages/7/3.jpg";

// Every call builds the same response and bytes and only userInfo varies, so tests compare a found
// entry against pageEntry() with its default null userInfo.
CachedURLResponse pageEntry(nlohmann::json userInfo = nullptr)
{
    net::HttpResponse response{kPage, 200, {{"content-type", "image/jpeg"}}, "image/jpeg"};
    // The explicit length 8 keeps every byte, including the embedded zero byte, where construction
    // from a plain const char* would stop.
    return CachedURLResponse(response, std::string("\xFF\xD8\xFF\x00jpeg", 8), std::move(userInfo));
}

double secondsSinceEpoch()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class LKImageURLCacheTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment m_environment;
    // m_environment is declared first so it is built before m_cache calls its home() for the disk
    // directory.
    LKImageURLCache m_cache{LKImageURLCache::kMemoryCapacity, LKImageURLCache::kDiskCapacity, m_environment.home() / "images"};
};

TEST_F(LKImageURLCacheTest, StoredEntryComesBackUnchangedButForTheStoreDate)
{
    double before = secondsSinceEpoch();
    // Both passes store under the same URL, so the second pass also checks that storing again
    // replaces the entry and keeps the caller's keys beside the stamp.
    for (const auto& userInfo : {nlohmann::json(), nlohmann::json{{"page", 3}}}) {
        SCOPED_TRACE(userInfo.dump());
        m_cache.storeCachedResponse(pageEntry(userInfo), URLRequest(kPage));
        auto found = m_cache.cachedResponseForRequest(URLRequest(kPage));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->response(), pageEntry().response());
        EXPECT_EQ(found->data(), pageEntry().data());
        EXPECT_EQ(found->storagePolicy(), net::CacheStoragePolicy::Allowed);
        const auto& stamp = found->userInfo()[LKImageURLCache::kExpirationKey];
        ASSERT_TRUE(stamp.is_number());
        // One second of slack on each side absorbs clock granularity between the test's readings
        // and the cache's own.
        EXPECT_GE(stamp.get<double>(), before - 1);
        EXPECT_LE(stamp.get<double>(), secondsSinceEpoch() + 1);
        if (userInfo.is_object()) {
            EXPECT_EQ(found->userInfo()["page"], 3);
        }
    }
}

TEST_F(LKImageURLCacheTest, RemoveAllImageCacheEmptiesEveryLookUp)
{
    // The query string gives five distinct keys.
    for (int i = 0; i < 5; ++i) m_cache.storeCachedResponse(pageEntry(), URLRequest(kPage + "?" + std::to_string(i)));
    m_cache.removeAllImageCache();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m_cache.cachedResponseForRequest(URLRequest(kPage + "?" + std::to_string(i))));
    EXPECT_EQ(m_cache.currentDiskUsage(), 0u);
}

TEST_F(LKImageURLCacheTest, TheSharedCacheHasItsCapacitiesAndPlace)
{
    // Reset on both sides so this test neither sees nor leaves a shared instance from another
    // test.
    LKImageURLCache::resetStandardURLCache();
    auto shared = LKImageURLCache::standardURLCache();
    EXPECT_EQ(shared, LKImageURLCache::standardURLCache());
    // 20 MiB is 20971520 bytes and 100 MiB is 104857600.
    EXPECT_EQ(shared->memoryCapacity(), 20u * 1024 * 1024);
    EXPECT_EQ(shared->diskCapacity(), 100u * 1024 * 1024);
    EXPECT_EQ(shared->diskDirectory(), foundation::Sandbox::cachesDirectory() / "com.lumeko.comic" / "LKImageURLCache");
    LKImageURLCache::resetStandardURLCache();
}

TEST_F(LKImageURLCacheTest, WillCacheResponseKeepsTheEntryInMemoryOnly)
{
    // The returned copy keeps the data and the userInfo, and only its storage policy is lowered.
    auto copy = m_cache.willCacheResponse(pageEntry({{"page", 3}}));
    EXPECT_EQ(copy.storagePolicy(), net::CacheStoragePolicy::AllowedInMemoryOnly);
    EXPECT_EQ(copy.data(), pageEntry().data());
    EXPECT_EQ(copy.userInfo()["page"], 3);
}

} // namespace
