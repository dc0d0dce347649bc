#include "data/LKHttpRequest.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/kit/HttpTimeoutSettings.h"

#include <filesystem>

namespace fs = std::filesystem;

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
    auto onSuccess = [url, success = std::move(success)](const net::HttpResult& result) {
        // Stored under the URL the screen passed, which is the one an offline read looks up,
        // even when the server answered through a redirect.
        if (result.json.is_object() || result.json.is_array()) {
            fs::path file = fs::path(getDataCachePath()) / md5String(url);
            foundation::GlobalQueue::shared().async([file, value = result.json] {
                std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
                foundation::writeFileAtomically(file, text); // a lost copy is written again next time
            });
        }
        if (success) success(result.json);
    };
    auto onFailure = [fail = std::move(fail)](const net::HttpError& error) {
        if (fail) fail(error);
    };
    shareDefault().get(url, parametersFrom(parameter), std::move(onSuccess), std::move(onFailure));
}

nlohmann::json LKHttpRequest::getCacheDataWithUrl(const std::string& url)
{
    auto text = foundation::readFile(fs::path(getDataCachePath()) / md5String(url));
    if (!text) return nullptr;
    auto value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_object() && !value.is_array()) return nullptr;
    return value;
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
    // Made once and never released, like the rest of the process-wide services.
    static net::HttpClient* client = [] {
        net::HttpClientOptions options;
        options.acceptableContentTypes = {"text/html", "text/json"};
        options.serializer = net::ResponseSerializer::Json;
        options.timeouts = kit::HttpTimeoutSettings::current();
        return new net::HttpClient(options);
    }();
    return *client;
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
    static std::vector<nlohmann::json> array;
    return array;
}

net::HttpClient::Parameters LKHttpRequest::parametersFrom(const nlohmann::json& parameter)
{
    net::HttpClient::Parameters parameters;
    if (!parameter.is_object()) return parameters;
    for (const auto& [name, value] : parameter.items())
        parameters.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    return parameters;
}
