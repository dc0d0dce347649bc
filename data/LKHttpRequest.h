#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/ReachabilityStatus.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one way screens fetch data from the content server. A call first asks the reachability
// monitor for the network status; online it GETs the URL, offline it serves the copy of the JSON
// that the last successful GET of the same URL left in the JSON response cache, and otherwise it
// shows a short status message. The monitor keeps the most recent call as its handler, so that
// call is served again whenever the status changes later (it may see success more than once).
// Class operations only; everything runs on the main thread.
class LKHttpRequest {
public:
    // The parsed top-level value: an object or an array, or null for a body without content.
    using Success = std::function<void(const nlohmann::json& responseObject)>;
    using Fail = std::function<void(const net::HttpError& error)>;

    static constexpr const char* kDataCacheFolder = "LumekoDataCache";
    static constexpr const char* kNoNetworkMessage = "无网络连接，请检查网络";
    static constexpr const char* kUnknownNetworkMessage = "未识别的网络";
    static constexpr double kStatusMessageSeconds = 2.0;
    // Larger answers fail as too large: a JSON value takes several times its text in memory.
    static constexpr std::uint64_t kMaxAnswerBytes = 16ull * 1024 * 1024;
    // A cache file is written indented, unless that would make it larger than this or more
    // than kMaxCacheIndentGrowth times its compact text (deep nesting), when it is written
    // compact; an answer whose compact text is larger still is not kept.
    static constexpr std::uint64_t kMaxCacheFileBytes = 16ull * 1024 * 1024;
    static constexpr std::uint64_t kMaxCacheIndentGrowth = 4;
    static constexpr int kCacheIndent = 2;

    LKHttpRequest() = delete;

    // `parameter`: an object of query values, or null (what every screen passes).
    static void getDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail);
    // The GET through the shared session manager; on success the cache write is queued on the
    // global queue first and success runs at once, without waiting for it.
    static void getData(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail);
    // The parsed cached JSON for this URL string, or null when there is none or it does not parse.
    static nlohmann::json getCacheDataWithUrl(const std::string& url);
    // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
    static std::string md5String(const std::string& text);
    // The cache folder's path ending in "/"; the folder is made when missing.
    static std::string getDataCachePath();
    // Shows the text as an information message and dismisses the indicator 2 s later.
    static void showNetWorkWithStatus(const std::string& text);
    // The shared session manager: JSON answers of content type "text/html" or "text/json" only.
    static net::HttpClient& shareDefault();
    // A POST through a session manager of its own with the client's default settings. Unused.
    static void postDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail);
    // A process-wide list made once. Unused.
    static std::vector<nlohmann::json>& shareRequestArray();

private:
    static void serve(const std::string& url, const nlohmann::json& parameter, const Success& success,
                      const Fail& fail, net::ReachabilityStatus status);
    static net::HttpClient::Parameters parametersFrom(const nlohmann::json& parameter);
    // The text of a cache file for a value, or nothing when it is too large to keep.
    static std::optional<std::string> cacheText(const nlohmann::json& value);
    static void writeCacheFile(const std::filesystem::path& file, const nlohmann::json& value);
};
