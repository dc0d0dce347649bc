/*
 * Offers GET and POST on the main thread over a CurlWorker. start stores the callbacks under a
 * fresh id in a CallbackTable and submits a Job. The worker's deliver callback runs the optional
 * processBody on the worker thread, then posts a task to the main run loop that looks the id up
 * and runs success or failure once. Posted tasks hold only a weak reference to the table, so a
 * task that runs after the client is gone does nothing.
 */
#include "platform/net/HttpClient.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextUtil.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/URL.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace net {

namespace {

void initialiseCurlOnce()
{
    // curl_global_init must run once per process before any handle is made; call_once ensures this
    // however many clients are created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Requests of every client whose callbacks have not run yet.
std::atomic<std::size_t> g_pendingInProcess{0};

} // namespace

// The callbacks of requests in flight. It lives on the main thread only: the worker sees
// nothing but a weak reference, carried inside the tasks it posts back.
class HttpClient::CallbackTable {
public:
    // Entries still present when the table goes are callbacks that will never run, so they leave
    // the process count here.
    ~CallbackTable() { g_pendingInProcess -= m_entries.size(); }

    void add(std::uint64_t id, Success success, Failure failure)
    {
        // The counter rises only when the id is new, keeping it equal to the entries held.
        if (m_entries.emplace(id, Entry{std::move(success), std::move(failure)}).second) ++g_pendingInProcess;
    }

    void complete(CurlWorker::Outcome outcome)
    {
        auto it = m_entries.find(outcome.id);
        // An unknown id, already completed or never added, is ignored.
        if (it == m_entries.end()) return;
        Entry entry = std::move(it->second);
        // The entry is removed before its callback runs, so a callback that starts a request or
        // reads pendingCount sees the table without it.
        m_entries.erase(it);
        --g_pendingInProcess;
        if (auto* result = std::get_if<HttpResult>(&outcome.result)) {
            if (entry.success) entry.success(*result);
        } else if (entry.failure) {
            entry.failure(std::get<HttpError>(outcome.result));
        }
    }

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        Success success;
        Failure failure;
    };
    std::unordered_map<std::uint64_t, Entry> m_entries;
};

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_runLoop(foundation::RunLoop::main()),
      m_callbacks(std::make_shared<CallbackTable>())
{
    initialiseCurlOnce();
    std::weak_ptr<CallbackTable> table = m_callbacks;
    foundation::RunLoop* runLoop = &m_runLoop;
    auto process = m_options.processBody;
    // The worker gets a weak table pointer, the run loop's address and a copy of processBody,
    // never this.
    m_worker = std::make_unique<CurlWorker>(m_options, [table, runLoop, process](CurlWorker::Outcome outcome) {
        // processBody runs only on successes, before the result is moved into the posted task.
        if (auto* result = std::get_if<HttpResult>(&outcome.result); result && process) process(*result);
        runLoop->post([table, outcome = std::move(outcome)]() mutable {
            if (auto callbacks = table.lock()) callbacks->complete(std::move(outcome));
        });
    });
}

HttpClient::~HttpClient()
{
    // Join the worker before the callbacks go, so they are released on this thread.
    m_worker.reset();
}

void HttpClient::get(const std::string& url, const Parameters& parameters, Success success, Failure failure,
                     const Headers& headers)
{
    std::string target = url;
    if (!parameters.empty()) target += (url.find('?') == std::string::npos ? "?" : "&") + encodeParameters(parameters);
    start("GET", target, {}, std::move(success), std::move(failure), headers);
}

void HttpClient::post(const std::string& url, const Parameters& parameters, Success success, Failure failure,
                      const Headers& headers)
{
    start("POST", url, encodeParameters(parameters), std::move(success), std::move(failure), headers);
}

void HttpClient::start(const std::string& method, const std::string& url, std::string body, Success success,
                       Failure failure, const Headers& headers)
{
    LK_ASSERT_MAIN_THREAD();
    // Ids start at 1 and only grow, so an outcome cannot match a later request's entry.
    std::uint64_t id = m_nextId++;
    // The callbacks are stored before the URL is checked, so an invalid URL completes through the
    // same table.
    m_callbacks->add(id, std::move(success), std::move(failure));
    auto parsed = URL::fromString(url);
    if (!parsed || !parsed->isHttp()) {
        // Still answered later, on the main queue, like every other outcome.
        std::weak_ptr<CallbackTable> table = m_callbacks;
        CurlWorker::Outcome outcome{id, HttpError{HttpError::Kind::InvalidURL, 0, url, "not an http(s) URL"}};
        m_runLoop.post([table, outcome = std::move(outcome)]() mutable {
            if (auto callbacks = table.lock()) callbacks->complete(std::move(outcome));
        });
        return;
    }
    std::vector<std::string> headerLines;
    for (const auto& [name, value] : headers) headerLines.push_back(name + ": " + value);
    m_worker->submit(CurlWorker::Job{id, method, url, std::move(body), std::move(headerLines)});
}

std::size_t HttpClient::pendingCount() const
{
    return m_callbacks->size();
}

std::size_t HttpClient::pendingCountInProcess() { return g_pendingInProcess.load(); }

std::string HttpClient::encodeParameters(const Parameters& parameters)
{
    std::string text;
    // Empty parameters give an empty string; pairs keep their order, duplicates included.
    for (const auto& [name, value] : parameters) {
        if (!text.empty()) text += '&';
        text += foundation::percentEncodeQueryValue(name) + "=" + foundation::percentEncodeQueryValue(value);
    }
    return text;
}

} // namespace net
