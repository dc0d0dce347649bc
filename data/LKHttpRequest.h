#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"
#include "platform/net/ReachabilityStatus.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one way screens fetch data from the content server. A call first asks the reachability
// monitor for the network status; online it GETs the URL, offline it serves the copy of the JSON
// that the last successful GET of the same URL left in the JSON response cache, and otherwise it
// shows a short status message. The most recent call is served again when the status changes
// later, until the network has answered it: a screen shown from the copy, or one that saw the
// offline message, fills from the network when it returns, and a call the network answered is
// never served again. Its success may therefore run twice: once from the copy, once from the
// network. Class operations only; everything runs on the main thread.
class LKHttpRequest {
public:
    // The parsed top-level value: an object or an array, or null for a body without content.
    using Success = std::function<void(const nlohmann::json& responseObject)>;
    using Fail = std::function<void(const net::HttpError& error)>;
    // Whether later changes of the network status may serve a call again. A call whose answer
    // does something once (opens a screen) is served once only, and the call before it stays
    // the one to be filled when the network returns.
    enum class Repeat { UntilNetworkAnswers, Never };
    // One call of a screen and how far it has been served (defined with the layer's code).
    struct Call;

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
    static void getDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail,
                               Repeat repeat = Repeat::UntilNetworkAnswers);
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
    static void serveFirst(const std::shared_ptr<Call>& call, net::ReachabilityStatus status);
    static void serveAgain(const std::shared_ptr<Call>& call, net::ReachabilityStatus status);
    static void serve(const std::shared_ptr<Call>& call, net::ReachabilityStatus status);
    static void fetch(const std::shared_ptr<Call>& call);
    static net::HttpClient::Parameters parametersFrom(const nlohmann::json& parameter);
    // The text of a cache file for a value, or nothing when it is too large to keep.
    static std::optional<std::string> cacheText(const nlohmann::json& value);
    static void writeCacheFile(const std::filesystem::path& file, const nlohmann::json& value);
};
