#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The web image loader's own files: one file per URL, named by the MD5 of the URL, holding
// the bytes as downloaded, in Library/Caches/<folder> of the app's home (read when used, so a
// test's home is honoured). Apart from the app's URL cache, which the settings screen
// measures and empties. Safe to use from any thread: writes replace files atomically.
class WebImageDiskCache {
public:
    static constexpr const char* kFolderName = "WebImageCache";
    // Past this size, the oldest files go when the cache is next trimmed.
    static constexpr std::uint64_t kMaxBytes = 100ull * 1024 * 1024;

    std::filesystem::path directory() const;
    std::filesystem::path pathForURL(const std::string& url) const;

    std::optional<std::string> read(const std::string& url) const;
    // False when the file could not be written (a full disk loses only this copy).
    bool write(const std::string& url, std::string_view bytes) const;
    // Removes the oldest files until the folder holds at most `maxBytes`.
    void trim(std::uint64_t maxBytes = kMaxBytes) const;
};

} // namespace kit
