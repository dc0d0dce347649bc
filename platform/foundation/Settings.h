#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

class Environment;

// Fixed configuration: built-in defaults, then a settings file (JSON object of text values),
// then "--key=value" command-line overrides. Secret values are never logged.
class Settings {
public:
    static Settings& shared();

    // Well-known keys.
    static constexpr const char* kBundleIdentifier = "bundleIdentifier";
    static constexpr const char* kServerBaseURL = "serverBaseURL";
    static constexpr const char* kArticleHost = "articleHost";
    static constexpr const char* kShareLinkURL = "shareLinkURL";
    static constexpr const char* kShareAppKey = "shareAppKey";
    static constexpr const char* kWeChatAppId = "weChatAppId";
    static constexpr const char* kWeChatAppSecret = "weChatAppSecret";
    static constexpr const char* kQQAppId = "qqAppId";
    static constexpr const char* kQQAppKey = "qqAppKey";
    static constexpr const char* kWeiboAppKey = "weiboAppKey";
    static constexpr const char* kWeiboAppSecret = "weiboAppSecret";
    static constexpr const char* kWeiboRedirectURL = "weiboRedirectURL";
    static constexpr const char* kVideoListImei = "videoListImei";
    static constexpr const char* kVideoInfoImei = "videoInfoImei";
    static constexpr const char* kNetworkStatus = "networkStatus";
    static constexpr const char* kHome = "home";
    // Limits of every HTTP request, in seconds (fractions allowed) and bytes per second; "0"
    // turns one off.
    static constexpr const char* kHttpConnectTimeout = "httpConnectTimeout";
    static constexpr const char* kHttpLowSpeedLimit = "httpLowSpeedLimit";
    static constexpr const char* kHttpLowSpeedTime = "httpLowSpeedTime";
    static constexpr const char* kHttpTotalTimeout = "httpTotalTimeout";
    // The sign-in providers of the social kit.
    static constexpr const char* kQQAuthorizeURL = "qqAuthorizeURL";
    static constexpr const char* kQQTokenURL = "qqTokenURL";
    static constexpr const char* kQQUserInfoURL = "qqUserInfoURL";
    static constexpr const char* kSinaAuthorizeURL = "sinaAuthorizeURL";
    static constexpr const char* kSinaTokenURL = "sinaTokenURL";
    static constexpr const char* kSinaUserInfoURL = "sinaUserInfoURL";
    // The contact values of the about text and the disclaimer.
    static constexpr const char* kOfficialWebsite = "officialWebsite";
    static constexpr const char* kContactEmail = "contactEmail";
    static constexpr const char* kOfficialWeibo = "officialWeibo";
    static constexpr const char* kQQGroupFirst = "qqGroupFirst";
    static constexpr const char* kQQGroupSecond = "qqGroupSecond";
    static constexpr const char* kRightsEmail = "rightsEmail";
    static constexpr const char* kCooperationEmail = "cooperationEmail";

    // The value for a key, or the empty text when it is unknown.
    std::string value(const std::string& key) const;
    std::optional<std::string> find(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    // Merges a JSON settings file; false (with a logged reason) when it cannot be read.
    bool loadFile(const std::string& path);
    // Applies "--key=value" arguments; returns the arguments it did not take.
    std::vector<std::string> applyArguments(const std::vector<std::string>& args);
    // Back to the built-in defaults.
    void reset();

    static bool isSecret(const std::string& key);

private:
    friend class Environment; // the one maker of the shared Settings
    Settings();
    std::map<std::string, std::string> m_values;
};

} // namespace foundation
