#include "data/LKHttpRequest.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/kit/HttpTimeoutSettings.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The request layer's share of the environment: the session every GET goes through, and the
// list the Part keeps of requests.
struct RequestSession {
    net::HttpClient client{[] {
        net::HttpClientOptions options;
        options.acceptableContentTypes = {"text/html", "text/json"};
        options.serializer = net::ResponseSerializer::Json;
        options.timeouts = kit::HttpTimeoutSettings::current();
        options.maxBodyBytes = LKHttpRequest::kMaxAnswerBytes;
        return options;
    }()};
    std::vector<nlohmann::json> requests;
};

RequestSession& requestSession()
{
    return *foundation::Environment::current().service<RequestSession>();
}

} // namespace

void LKHttpRequest::getDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail)
{
    auto& monitor = net::ReachabilityMonitor::shared();
    monitor.setStatusChangeHandler([url, parameter, success = std::move(success), fail = std::move(fail)](
                                       net::ReachabilityStatus status) { serve(url, parameter, success, fail, status); });
    monitor.startMonitoring();
}

void LKHttpRequest::serve(const std::string& url, const nlohmann::json& parameter, const Success& success,
                          const Fail& fail, net::ReachabilityStatus status)
{
    switch (status) {
    case net::ReachabilityStatus::Unknown:
        showNetWorkWithStatus(kUnknownNetworkMessage);
        break;
    case net::ReachabilityStatus::NotReachable: {
        nlohmann::json cached = getCacheDataWithUrl(url);
        if (cached.is_null()) {
            showNetWorkWithStatus(kNoNetworkMessage);
        } else if (success) {
            success(cached);
        }
        break;
    }
    case net::ReachabilityStatus::ReachableViaWWAN:
    case net::ReachabilityStatus::ReachableViaWiFi:
        getData(url, parameter, success, fail);
        break;
    }
}

void LKHttpRequest::getData(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail)
{
    auto onSuccess = [url, success = std::move(success)](net::HttpResult& result) {
        // One value, shared and never copied: the cache write reads it on the global queue
        // while the screen reads it here.
        auto value = std::make_shared<const nlohmann::json>(std::move(result.json));
        // Stored under the URL the screen passed, which is the one an offline read looks up,
        // even when the server answered through a redirect.
        if (value->is_object() || value->is_array()) {
            fs::path file = fs::path(getDataCachePath()) / md5String(url);
            foundation::GlobalQueue::shared().async([file, value] { writeCacheFile(file, *value); });
        }
        if (success) success(*value);
    };
    auto onFailure = [fail = std::move(fail)](const net::HttpError& error) {
        if (fail) fail(error);
    };
    shareDefault().get(url, parametersFrom(parameter), std::move(onSuccess), std::move(onFailure));
}

nlohmann::json LKHttpRequest::getCacheDataWithUrl(const std::string& url)
{
    fs::path file = fs::path(getDataCachePath()) / md5String(url);
    if (foundation::regularFileSize(file) > kMaxCacheFileBytes) return nullptr;
    auto text = foundation::readFile(file);
    if (!text) return nullptr;
    auto value = foundation::JsonText::parse(*text);
    if (!value || (!value->is_object() && !value->is_array())) return nullptr;
    return std::move(*value);
}

std::optional<std::string> LKHttpRequest::cacheText(const nlohmann::json& value)
{
    std::string compact = foundation::JsonText::dump(value);
    if (compact.size() > kMaxCacheFileBytes) return std::nullopt;
    std::uint64_t indented = compact.size() + foundation::JsonText::indentationSize(value, kCacheIndent);
    if (indented > kMaxCacheFileBytes || indented > kMaxCacheIndentGrowth * compact.size()) return compact;
    compact = std::string(); // never both texts at once
    return foundation::JsonText::dump(value, kCacheIndent);
}

void LKHttpRequest::writeCacheFile(const fs::path& file, const nlohmann::json& value)
{
    // A lost copy is written again next time; an answer too large to keep leaves no older
    // copy behind either, since that would no longer be the last answer.
    if (auto text = cacheText(value)) {
        foundation::writeFileAtomically(file, *text);
    } else {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

std::string LKHttpRequest::md5String(const std::string& text)
{
    return foundation::md5Hex(text);
}

std::string LKHttpRequest::getDataCachePath()
{
    fs::path folder = foundation::Sandbox::cachesDirectory() / kDataCacheFolder;
    std::error_code ec;
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    return folder.string() + "/";
}

void LKHttpRequest::showNetWorkWithStatus(const std::string& text)
{
    if (auto presenter = kit::StatusPresenter::shared()) presenter->showInfo(text);
    // The message stays 2 s, not as long as the indicator would keep it by itself.
    foundation::RunLoop::main().postDelayed(kStatusMessageSeconds, [] {
        if (auto presenter = kit::StatusPresenter::shared()) presenter->dismiss();
    });
}

net::HttpClient& LKHttpRequest::shareDefault()
{
    return requestSession().client;
}

void LKHttpRequest::postDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail)
{
    // The session manager lives until its one request has answered: the callbacks hold it.
    net::HttpClientOptions options;
    options.timeouts = kit::HttpTimeoutSettings::current();
    auto client = std::make_shared<net::HttpClient>(options);
    client->post(
        url, parametersFrom(parameter),
        [client, success = std::move(success)](const net::HttpResult& result) {
            if (success) success(result.json);
        },
        [client, fail = std::move(fail)](const net::HttpError& error) {
            if (fail) fail(error);
        });
}

std::vector<nlohmann::json>& LKHttpRequest::shareRequestArray()
{
    return requestSession().requests;
}

net::HttpClient::Parameters LKHttpRequest::parametersFrom(const nlohmann::json& parameter)
{
    net::HttpClient::Parameters parameters;
    if (!parameter.is_object()) return parameters;
    for (const auto& [name, value] : parameter.items())
        parameters.emplace_back(name, value.is_string() ? value.get<std::string>() : foundation::JsonText::dump(value));
    return parameters;
}
