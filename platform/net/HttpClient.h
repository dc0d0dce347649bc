#pragma once

#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace foundation {
class RunLoop;
}

namespace net {

class CurlWorker;

enum class ResponseSerializer {
    Json, // parsed into HttpResult::json
    Data, // handed over as received in HttpResult::data
};

// How long a transfer may take before it fails with HttpError::Kind::Timeout; zero means no
// limit. A server that accepts and never answers holds a transfer slot no longer than these.
struct HttpTimeouts {
    // Until the connection stands.
    std::chrono::milliseconds connect{10'000};
    // The transfer fails when it moves slower than `lowSpeedBytesPerSecond` for `lowSpeedTime`
    // (whole seconds: the library measures the speed once a second).
    long lowSpeedBytesPerSecond = 1;
    std::chrono::seconds lowSpeedTime{15};
    // The whole transfer, from taking its slot to the last body byte.
    std::chrono::milliseconds total{60'000};
};

struct HttpResult;

struct HttpClientOptions {
    static constexpr std::uint64_t kDefaultMaxBodyBytes = 64ull * 1024 * 1024;

    // Media types (lower case, no parameters) an answer may carry; an empty set accepts any.
    std::set<std::string> acceptableContentTypes = {"application/json", "text/json", "text/javascript"};
    ResponseSerializer serializer = ResponseSerializer::Json;
    // Transfers running at once; further requests wait their turn in order.
    int maxConcurrentTransfers = 6;
    // A body growing past this fails with HttpError::Kind::TooLarge instead of filling memory.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    // Off: a redirect (status 300-399) is not followed but arrives as a success of its own, its
    // head (the Location field) in HttpResult::response and its body not parsed, for clients
    // that must read where they are sent instead of going there.
    bool followRedirects = true;
    HttpTimeouts timeouts;
    // Runs on the client's worker thread on each successful result before it goes to the main
    // thread, so that heavy work on the body (decoding a picture) stays off the main thread; it
    // may leave its product in HttpResult::processed.
    std::function<void(HttpResult&)> processBody;
};

struct HttpResult {
    HttpResponse response;
    nlohmann::json json; // Json serializer: an object or an array, or null for an empty body
    std::string data;    // Data serializer: the body bytes
    std::any processed;  // what HttpClientOptions::processBody made of the body, if anything
};

// An HTTP session on libcurl. Transfers run on one worker thread of the client's own; success
// and failure always arrive later on the main thread, in a task of the main run loop.
// Redirects are followed (unless the options say not to) and HttpResponse::url is the final URL. Destroying the client cancels
// what is still running: those callbacks never run. Requests are made on the main thread.
class HttpClient {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // Extra request header fields, by name and value (an access token goes here, never into a URL).
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The result is the callback's own: it may move the body or the parsed value out of it
    // instead of copying a large answer.
    using Success = std::function<void(HttpResult&)>;
    using Failure = std::function<void(const HttpError&)>;

    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Parameters are appended to the query of a GET, percent-encoded.
    void get(const std::string& url, const Parameters& parameters, Success success, Failure failure,
             const Headers& headers = {});
    // Parameters form the body of a POST, as application/x-www-form-urlencoded.
    void post(const std::string& url, const Parameters& parameters, Success success, Failure failure,
              const Headers& headers = {});

    const HttpClientOptions& options() const { return m_options; }
    // Requests whose success or failure has not run yet.
    std::size_t pendingCount() const;
    // The same over every client of the process (tools that wait for the app to be idle).
    static std::size_t pendingCountInProcess();

    // The query or form text of parameters: "a=1&b=%E6%BC%AB".
    static std::string encodeParameters(const Parameters& parameters);

private:
    class CallbackTable;
    void start(const std::string& method, const std::string& url, std::string body, Success success,
               Failure failure, const Headers& headers);

    HttpClientOptions m_options;
    foundation::RunLoop& m_runLoop;
    std::shared_ptr<CallbackTable> m_callbacks;
    std::unique_ptr<CurlWorker> m_worker;
    std::uint64_t m_nextId = 1;
};

} // namespace net
