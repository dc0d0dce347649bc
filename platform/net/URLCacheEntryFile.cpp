/*
 * Turns one cache entry into a byte string and back: the magic text, a 4-byte head length, a JSON
 * head with the key and response metadata, an 8-byte body length, then the body. Lengths are
 * little-endian, decode checks each against the bytes present before slicing, and readKey reads
 * only as far as the head.
 */
#include "platform/foundation/JsonText.h"
#include "platform/net/URLCacheEntryFile.h"

#include <cstdint>
#include <fstream>

namespace net::URLCacheEntryFile {

namespace {

constexpr std::string_view kMagic = "LKURLC1\n";
constexpr std::size_t kHeadLengthSize = 4;
constexpr std::size_t kBodyLengthSize = 8;
constexpr std::uint32_t kMaxHeadBytes = 16 * 1024 * 1024;

// Writes the low `bytes` bytes of value, least significant first: 300 with 4 bytes gives 2C 01 00
// 00.
void appendNumber(std::string& out, std::uint64_t value, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Inverse of appendNumber; the caller must make sure `in` holds at least `bytes` characters.
std::uint64_t readNumber(std::string_view in, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

nlohmann::json headOf(const std::string& key, const CachedURLResponse& entry)
{
    const auto& response = entry.response();
    return {{"key", key},
            {"url", response.url},
            {"status", response.statusCode},
            {"mimeType", response.mimeType},
            {"headers", response.headers},
            {"userInfo", entry.userInfo()},
            {"storagePolicy", static_cast<int>(entry.storagePolicy())}};
}

// Accepts only a JSON object with a string "key", because decode and readKey both read that field
// afterwards without checking it.
std::optional<nlohmann::json> parseHead(std::string_view text)
{
    auto head = foundation::JsonText::parse(text);
    if (!head || !head->is_object() || !head->contains("key") || !(*head)["key"].is_string()) return std::nullopt;
    return head;
}

} // namespace

std::string encode(const std::string& key, const CachedURLResponse& entry)
{
    std::string head = foundation::JsonText::dump(headOf(key, entry));
    std::string out;
    out.reserve(kMagic.size() + kHeadLengthSize + head.size() + kBodyLengthSize + entry.data().size());
    out.append(kMagic);
    appendNumber(out, head.size(), kHeadLengthSize);
    out.append(head);
    appendNumber(out, entry.data().size(), kBodyLengthSize);
    out.append(entry.data());
    return out;
}

std::optional<Decoded> decode(std::string_view bytes)
{
    if (bytes.size() < kMagic.size() + kHeadLengthSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    std::uint64_t headLength = readNumber(bytes, kHeadLengthSize);
    bytes.remove_prefix(kHeadLengthSize);
    // The head must fit in what remains and still leave 8 bytes for the body length; the
    // subtraction runs only once headLength is known not to exceed the size, so it cannot wrap.
    if (headLength > bytes.size() || bytes.size() - headLength < kBodyLengthSize) return std::nullopt;
    auto head = parseHead(bytes.substr(0, headLength));
    bytes.remove_prefix(headLength);
    std::uint64_t bodyLength = readNumber(bytes, kBodyLengthSize);
    bytes.remove_prefix(kBodyLengthSize);
    // The body must fill the rest exactly, so a truncated body and trailing bytes both reject the
    // file.
    if (!head || bodyLength != bytes.size()) return std::nullopt;
    try {
        HttpResponse response;
        // value() throws when a field exists with the wrong JSON type; the catch below turns that
        // into no entry.
        response.url = head->value("url", "");
        response.statusCode = head->value("status", 0);
        response.mimeType = head->value("mimeType", "");
        response.headers = head->value("headers", std::map<std::string, std::string>{});
        int policy = head->value("storagePolicy", 0);
        // An integer outside the enum's range is rejected rather than cast to a policy value it
        // does not name.
        if (policy < 0 || policy > static_cast<int>(CacheStoragePolicy::NotAllowed)) return std::nullopt;
        CachedURLResponse entry(std::move(response), std::string(bytes), head->value("userInfo", nlohmann::json()),
                                static_cast<CacheStoragePolicy>(policy));
        return Decoded{(*head)["key"].get<std::string>(), std::move(entry)};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // a head of the wrong shape
    }
}

std::optional<std::string> readKey(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string prefix(kMagic.size() + kHeadLengthSize, '\0');
    if (!in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()))) return std::nullopt;
    if (std::string_view(prefix).substr(0, kMagic.size()) != kMagic) return std::nullopt;
    std::uint64_t headLength = readNumber(std::string_view(prefix).substr(kMagic.size()), kHeadLengthSize);
    // decode compares lengths with the bytes it was given, but here the length read from the file
    // decides an allocation before the rest is read, so it is capped.
    if (headLength > kMaxHeadBytes) return std::nullopt;
    std::string head(headLength, '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return std::nullopt;
    auto parsed = parseHead(head);
    if (!parsed) return std::nullopt;
    return (*parsed)["key"].get<std::string>();
}

} // namespace net::URLCacheEntryFile
