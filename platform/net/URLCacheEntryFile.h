#pragma once

#include "platform/net/CachedURLResponse.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The file format of one disk entry of a URL cache: a magic line, a length-prefixed JSON head
// (key, response head, user info, storage policy) and the length-prefixed body. Every length is
// checked, so a truncated or foreign file decodes as nothing instead of as a wrong entry.
namespace URLCacheEntryFile {

struct Decoded {
    std::string key;
    CachedURLResponse entry;
};

std::string encode(const std::string& key, const CachedURLResponse& entry);
std::optional<Decoded> decode(std::string_view bytes);
// Reads only the head of a file to learn its key (building the index at start-up).
std::optional<std::string> readKey(const std::filesystem::path& path);

} // namespace URLCacheEntryFile

} // namespace net
