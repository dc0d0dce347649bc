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

// One call of a screen, from the moment it is made until the network has answered it.
struct LKHttpRequest::Call {
    std::string url;
    nlohmann::json parameter;
    Success success;
    Fail fail;
    Repeat repeat = Repeat::UntilNetworkAnswers;
    bool served = false;   // its first status report came
    bool answered = false; // success ran, from the copy or the network
    bool fetching = false; // a GET of it is on its way
};

namespace {

// The request layer's share of the environment: the session every GET goes through, the call
// that a change of the network serves again, and the process-wide list of requests that the
// layer offers and nothing uses.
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
    std::shared_ptr<LKHttpRequest::Call> again;
};

RequestSession& requestSession()
{
    return *foundation::Environment::current().service<RequestSession>();
}

} // namespace

void LKHttpRequest::getDataWithURL(const std::string& url, const nlohmann::json& parameter, Success success, Fail fail,
                                   Repeat repeat)
{
    auto call = std::make_shared<Call>(Call{url, parameter, std::move(success), std::move(fail), repeat});
    if (repeat == Repeat::UntilNetworkAnswers) requestSession().again = call;
    // The monitor has one handler: its report after this start goes to this call, and so do
    // later changes, which this call hands on to the call that is to be served again.
    auto& monitor = net::ReachabilityMonitor::shared();
    monitor.setStatusChangeHandler([call](net::ReachabilityStatus status) { serveFirst(call, status); });
    monitor.startMonitoring();
}

void LKHttpRequest::serveFirst(const std::shared_ptr<Call>& call, net::ReachabilityStatus status)
{
    if (!call->served) return serve(call, status);
    if (auto again = requestSession().again) serveAgain(again, status);
}

void LKHttpRequest::serveAgain(const std::shared_ptr<Call>& call, net::ReachabilityStatus status)
{
    // A GET on its way answers for this change too; offline, the copy already shown is all
    // there is to show.
    if (call->fetching) return;
    if (status == net::ReachabilityStatus::NotReachable && call->answered) return;
    serve(call, status);
}

void LKHttpRequest::serve(const std::shared_ptr<Call>& call, net::ReachabilityStatus status)
{
    call->served = true;
    switch (status) {
    case net::ReachabilityStatus::Unknown:
        showNetWorkWithStatus(kUnknownNetworkMessage);
        break;
    case net::ReachabilityStatus::NotReachable: {
        nlohmann::json cached = getCacheDataWithUrl(call->url);
        if (cached.is_null()) {
            showNetWorkWithStatus(kNoNetworkMessage);
        } else {
            call->answered = true;
            if (call->success) call->success(cached);
        }
        break;
    }
    case net::ReachabilityStatus::ReachableViaWWAN:
    case net::ReachabilityStatus::ReachableViaWiFi:
        fetch(call);
        break;
    }
}

void LKHttpRequest::fetch(const std::shared_ptr<Call>& call)
{
    call->fetching = true;
    auto onSuccess = [call](const nlohmann::json& value) {
        call->fetching = false;
        call->answered = true;
        // Answered from the network: never served again, and what its callbacks hold goes.
        auto& again = requestSession().again;
        if (again == call) again.reset();
        Success success = std::move(call->success);
        call->fail = nullptr;
        if (success) success(value);
    };
    auto onFailure = [call](const net::HttpError& error) {
        call->fetching = false;
        if (call->fail) call->fail(error);
    };
    getData(call->url, call->parameter, std::move(onSuccess), std::move(onFailure));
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
