#pragma once

#include "platform/net/HttpClient.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <curl/curl.h>

namespace net {

// The thread behind an HttpClient: one libcurl multi handle driving every transfer of the
// client, at most `maxConcurrentTransfers` at a time. It only ever sees value types: requests
// come in as Jobs, results leave as Outcomes through `deliver`, which runs on this thread.
class CurlWorker {
public:
    struct Job {
        std::uint64_t id = 0;
        std::string method;
        std::string url;
        std::string body;
        std::vector<std::string> headerLines; // "Name: value"
    };
    struct Outcome {
        std::uint64_t id = 0;
        std::variant<HttpResult, HttpError> result;
    };
    using Deliver = std::function<void(Outcome)>;

    CurlWorker(HttpClientOptions options, Deliver deliver);
    // Stops the thread; unfinished transfers are dropped without an outcome.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void submit(Job job);

private:
    struct Transfer;
    void run();
    void takeIncoming(std::deque<Job>& waiting);
    void startTransfers(std::deque<Job>& waiting);
    bool finishTransfers();
    Outcome outcomeOf(Transfer& transfer, int curlCode) const;
    void serialize(Transfer& transfer, Outcome& outcome) const;

    const HttpClientOptions m_options;
    const Deliver m_deliver;
    CURLM* m_multi = nullptr;
    // Touched by the worker thread only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> m_transfers;

    std::mutex m_mutex;
    std::deque<Job> m_incoming;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace net
