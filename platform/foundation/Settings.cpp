#include "platform/foundation/Settings.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <set>

namespace foundation {

namespace {

// Secrets have no built-in value: they come from the settings file or the command line.
const std::map<std::string, std::string>& defaults()
{
    static const std::map<std::string, std::string> values = {
        {Settings::kBundleIdentifier, "com.lumeko.comic"},
        {Settings::kServerBaseURL, "http://127.0.0.1:18080"},
        {Settings::kArticleHost, "http://127.0.0.1:18081"},
        {Settings::kShareLinkURL, "http://127.0.0.1:18081"},
        {Settings::kShareAppKey, ""},
        {Settings::kWeChatAppId, ""},
        {Settings::kWeChatAppSecret, ""},
        {Settings::kQQAppId, ""},
        {Settings::kQQAppKey, ""},
        {Settings::kWeiboAppKey, ""},
        {Settings::kWeiboAppSecret, ""},
        {Settings::kWeiboRedirectURL, "http://127.0.0.1:18081/sina2/callback"},
        {Settings::kVideoListImei, "000000000000000"},
        {Settings::kVideoInfoImei, "000000000000000"},
        {Settings::kNetworkStatus, ""},
        {Settings::kHttpConnectTimeout, "10"},
        {Settings::kHttpLowSpeedLimit, "1"},
        {Settings::kHttpLowSpeedTime, "15"},
        {Settings::kHttpTotalTimeout, "60"},
        {Settings::kQQAuthorizeURL, "http://127.0.0.1:18080/oauth/qq/authorize"},
        {Settings::kQQTokenURL, "http://127.0.0.1:18080/oauth/qq/token"},
        {Settings::kQQUserInfoURL, "http://127.0.0.1:18080/oauth/qq/userinfo"},
        {Settings::kSinaAuthorizeURL, "http://127.0.0.1:18080/oauth/sina/authorize"},
        {Settings::kSinaTokenURL, "http://127.0.0.1:18080/oauth/sina/token"},
        {Settings::kSinaUserInfoURL, "http://127.0.0.1:18080/oauth/sina/userinfo"},
        // Made-up demo contacts: a real build sets its own.
        {Settings::kOfficialWebsite, "http://www.lumeko.example"},
        {Settings::kContactEmail, "contact@lumeko.example"},
        {Settings::kOfficialWeibo, "麓岩漫画"},
        {Settings::kQQGroupFirst, "10000001"},
        {Settings::kQQGroupSecond, "10000002"},
        {Settings::kRightsEmail, "copyright@lumeko.example"},
        {Settings::kCooperationEmail, "business@lumeko.example"},
    };
    return values;
}

} // namespace

Settings& Settings::shared()
{
    return *Environment::current().service<Settings>();
}

Settings::Settings() : m_values(defaults()) {}

void Settings::reset()
{
    m_values = defaults();
}

std::string Settings::value(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

std::optional<std::string> Settings::find(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void Settings::set(const std::string& key, const std::string& value)
{
    m_values[key] = value;
}

bool Settings::isSecret(const std::string& key)
{
    static const std::set<std::string> secrets = {kShareAppKey, kWeChatAppSecret, kQQAppKey, kWeiboAppSecret};
    return secrets.count(key) > 0;
}

bool Settings::loadFile(const std::string& path)
{
    auto text = readFile(path);
    if (!text) {
        Log::format("settings: cannot read %s", path.c_str());
        return false;
    }
    auto json = JsonText::parse(*text);
    if (!json || !json->is_object()) {
        Log::format("settings: %s is not a JSON object", path.c_str());
        return false;
    }
    for (auto& [key, value] : json->items()) {
        if (value.is_string()) {
            m_values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            m_values[key] = JsonText::dump(value);
        } else {
            Log::format("settings: %s in %s is not a text value", key.c_str(), path.c_str());
        }
    }
    return true;
}

std::vector<std::string> Settings::applyArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    for (const auto& arg : args) {
        auto eq = arg.find('=');
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos || eq == 2) {
            rest.push_back(arg);
            continue;
        }
        std::string key = arg.substr(2, eq - 2);
        std::string value = arg.substr(eq + 1);
        if (key == "settings") {
            loadFile(value);
        } else {
            m_values[key] = value;
        }
    }
    return rest;
}

} // namespace foundation
