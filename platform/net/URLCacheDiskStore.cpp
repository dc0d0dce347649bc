/*
 * Keeps cached responses as one file per key, named by the MD5 hex of the key. An in-memory index
 * of sizes and use order is built from the directory on first access. Each read or write moves the
 * key to the newest use position and stamps the file's modification time, so the order can be
 * rebuilt from file times after a restart. Writes go through a temporary file and a rename, then
 * evict the least recently used entries until the total size fits the capacity.
 */
#include "platform/net/URLCacheDiskStore.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Md5.h"
#include "platform/net/URLCacheEntryFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace net {

namespace fs = std::filesystem;

namespace {

bool isEntryFileName(const std::string& name)
{
    // Matches the 32 lower-case hex digits of an MD5 name; the index loader skips any other file
    // in the directory.
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Temporary file and rename, without fsync: the cache may lose its newest entries in a power
// cut, and a torn file then reads as missing, which is all a cache owes.
bool writeReplacing(const fs::path& path, const std::string& bytes)
{
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    // The process id plus a per-process counter keeps temporary names distinct across concurrent
    // writers, and the ".tmp." marker lets the index loader delete leftovers.
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; a zero or failed write ends the loop as a failure.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // close can report a delayed write error, so its result is folded into ok.
    ok = (::close(fd) == 0) && ok;
    // rename replaces an older entry file in one step, so a reader sees either the old file or the
    // new one, never a partial one.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace

URLCacheDiskStore::URLCacheDiskStore(fs::path directory, std::uint64_t capacity)
    : m_directory(std::move(directory)), m_capacity(capacity)
{
}

fs::path URLCacheDiskStore::fileFor(const std::string& key) const
{
    return m_directory / foundation::md5Hex(key);
}

void URLCacheDiskStore::loadIndexIfNeeded()
{
    // The directory is scanned once per store; after that, changes are tracked only in the index.
    if (m_loaded) return;
    m_loaded = true;
    struct Found {
        fs::file_time_type time;
        std::string key;
        std::uint64_t size;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(m_directory, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code itemError;
        std::string name = it->path().filename().string();
        if (name.find(".tmp.") != std::string::npos) {
            fs::remove(it->path(), itemError); // left by a crash mid-write
            continue;
        }
        if (!isEntryFileName(name) || !it->is_regular_file(itemError)) continue;
        auto key = URLCacheEntryFile::readKey(it->path());
        // A file whose stored key does not hash to its name is deleted instead of indexed.
        if (!key || foundation::md5Hex(*key) != name) {
            fs::remove(it->path(), itemError);
            continue;
        }
        auto size = it->file_size(itemError);
        auto time = it->last_write_time(itemError);
        if (!itemError) found.push_back({time, std::move(*key), size});
    }
    // The oldest files are remembered first, so they get the smallest use counters and are evicted
    // first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
    for (auto& item : found) remember(item.key, item.size);
}

void URLCacheDiskStore::remember(const std::string& key, std::uint64_t size)
{
    forget(key);
    // The counter only grows, so each key's lastUse is unique and m_byUse orders keys from least
    // to most recently used.
    Item item{size, ++m_useCounter};
    m_items.emplace(key, item);
    m_byUse.emplace(item.lastUse, key);
    m_usage += size;
}

void URLCacheDiskStore::forget(const std::string& key)
{
    auto it = m_items.find(key);
    if (it == m_items.end()) return;
    // Usage and both indexes change together, which keeps m_usage equal to the sum of the indexed
    // sizes.
    m_usage -= it->second.size;
    m_byUse.erase(it->second.lastUse);
    m_items.erase(it);
}

std::shared_ptr<const CachedURLResponse> URLCacheDiskStore::read(const std::string& key)
{
    loadIndexIfNeeded();
    auto it = m_items.find(key);
    if (it == m_items.end()) return nullptr;
    fs::path path = fileFor(key);
    auto bytes = foundation::readFile(path);
    std::optional<URLCacheEntryFile::Decoded> decoded;
    if (bytes) decoded = URLCacheEntryFile::decode(*bytes);
    // A file that is missing, undecodable or holds another key is dropped from the index and from
    // disk.
    if (!decoded || decoded->key != key) {
        remove(key);
        return nullptr;
    }
    // Remembering again moves the key to the newest position and refreshes its size from the bytes
    // just read.
    remember(key, bytes->size());
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return std::make_shared<const CachedURLResponse>(std::move(decoded->entry));
}

bool URLCacheDiskStore::write(const std::string& key, const CachedURLResponse& entry)
{
    loadIndexIfNeeded();
    std::string bytes = URLCacheEntryFile::encode(key, entry);
    // An entry larger than the whole capacity is not written, and any older copy of it is removed.
    if (bytes.size() > m_capacity) {
        remove(key);
        return false;
    }
    std::error_code ec;
    // A failure here shows up as a failed write just below.
    fs::create_directories(m_directory, ec);
    if (!writeReplacing(fileFor(key), bytes)) {
        remove(key);
        return false;
    }
    remember(key, bytes.size());
    // File systems stamp writes with a coarse clock; an explicit fine-grained time keeps the
    // order of quick successive writes for the next start.
    fs::last_write_time(fileFor(key), fs::file_time_type::clock::now(), ec);
    // Eviction runs after the new entry is counted; for example, with capacity 100, usage 80 and a
    // new 30-byte entry, the oldest entries are removed until usage is at most 100.
    evictToFit();
    return true;
}

void URLCacheDiskStore::remove(const std::string& key)
{
    loadIndexIfNeeded();
    forget(key);
    std::error_code ec;
    fs::remove(fileFor(key), ec);
}

void URLCacheDiskStore::removeAll()
{
    m_items.clear();
    m_byUse.clear();
    m_usage = 0;
    // Marking the store loaded keeps the emptied directory from being scanned again; the index
    // starts empty.
    m_loaded = true;
    foundation::removeDirectoryContents(m_directory);
}

std::uint64_t URLCacheDiskStore::usage()
{
    loadIndexIfNeeded();
    return m_usage;
}

void URLCacheDiskStore::evictToFit()
{
    while (m_usage > m_capacity && !m_byUse.empty()) {
        // The key is copied because remove erases the map entry it refers to.
        std::string oldest = m_byUse.begin()->second;
        remove(oldest);
    }
}

} // namespace net
