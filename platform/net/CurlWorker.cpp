/*
 * Runs HTTP transfers on a thread of its own through one libcurl multi handle. submit queues a Job
 * under the mutex and wakes the poll. Each pass of run moves queued jobs into a local waiting
 * list, starts as many as the concurrency limit allows, lets libcurl move data, and for each
 * finished transfer builds an Outcome and hands it to the deliver callback on this thread. Each
 * Transfer owns its easy handle, its header list, and the body and head gathered by the write and
 * header callbacks, which receive the Transfer pointer as user data.
 */
#include "platform/net/CurlWorker.h"

#include "platform/net/JsonBody.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace net {

namespace {

// Passed as CURLOPT_MAXREDIRS; a longer chain ends the transfer with a libcurl error, which
// outcomeOf reports as a Transport error.
constexpr long kMaxRedirects = 16;
// Caps one curl_multi_poll wait; submit and the destructor cut it short with curl_multi_wakeup, so
// it mainly bounds how long an idle loop sleeps.
constexpr int kPollTimeoutMs = 1000;

std::string lowerCase(std::string text)
{
    // Casting to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(std::string_view text)
{
    // Header lines arrive ending in CRLF, so CR and LF count as blanks along with space and tab.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string mimeTypeOf(const char* contentType)
{
    // libcurl gives a null pointer when the answer has no Content-Type, which yields an empty
    // media type.
    if (!contentType) return {};
    std::string_view text(contentType);
    // Keeps the part before ';', trims it and lowers it: " Text/JSON; charset=utf-8" becomes
    // "text/json".
    return lowerCase(trimmed(text.substr(0, text.find(';'))));
}

void applyTimeouts(CURL* easy, const HttpTimeouts& timeouts)
{
    // A zero connect or total value passes through as zero, which libcurl reads as no limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count()));
    // The low-speed check is set only when both rate and time are positive, so a zero in either
    // turns it off.
    if (timeouts.lowSpeedBytesPerSecond > 0 && timeouts.lowSpeedTime.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, timeouts.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.lowSpeedTime.count()));
    }
}

} // namespace

// Per-transfer state. Its address is the user data of both callbacks, so it must not move while
// its easy handle is in the multi handle; the unique_ptr in m_transfers keeps it in place.
struct CurlWorker::Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    std::string body;
    HttpResponse response;
    std::uint64_t maxBodyBytes = 0;
    bool tooLarge = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    ~Transfer()
    {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(requestHeaders);
    }

    // Appends each body chunk libcurl delivers. With maxBodyBytes 100 and 90 bytes held, a 20-byte
    // chunk gives 110 > 100, so the transfer stops.
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        if (self->body.size() + n > self->maxBodyBytes) {
            // Records why the transfer stopped, so outcomeOf reports TooLarge instead of a write
            // error.
            self->tooLarge = true;
            return 0; // makes libcurl stop with a write error
        }
        self->body.append(data, n);
        return n;
    }

    // libcurl calls this once per header line, including the status line and the blank line that
    // ends the head; a line with no colon is ignored.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        std::string_view line(data, n);
        // Every response of a redirect chain starts with a status line; only the last one's
        // fields describe the body that arrives.
        if (line.rfind("HTTP/", 0) == 0) {
            self->response.headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // The name is lower-cased and both parts are trimmed; a repeated field overwrites the
            // earlier value.
            self->response.headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
        }
        return n;
    }
};

CurlWorker::CurlWorker(HttpClientOptions options, Deliver deliver)
    : m_options(std::move(options)), m_deliver(std::move(deliver)), m_multi(curl_multi_init())
{
    // The thread starts in the body, after m_multi exists, because run uses it at once.
    m_thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker()
{
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex and the poll is woken, so run sees it on its next pass.
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    // After join no thread uses the multi handle, so it is cleaned up last.
    curl_multi_cleanup(m_multi);
}

void CurlWorker::submit(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the queue is touched here; the worker thread picks the job up on its next pass.
        m_incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(m_multi);
}

void CurlWorker::takeIncoming(std::deque<Job>& waiting)
{
    // The whole queue is moved under one lock, and the worker then starts jobs outside it.
    std::lock_guard lock(m_mutex);
    while (!m_incoming.empty()) {
        waiting.push_back(std::move(m_incoming.front()));
        m_incoming.pop_front();
    }
}

void CurlWorker::startTransfers(std::deque<Job>& waiting)
{
    // A limit below 1 is raised to 1 so queued jobs still make progress.
    int limit = std::max(1, m_options.maxConcurrentTransfers);
    while (static_cast<int>(m_transfers.size()) < limit && !waiting.empty()) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(waiting.front());
        waiting.pop_front();
        transfer->maxBodyBytes = m_options.maxBodyBytes;
        transfer->easy = curl_easy_init();
        CURL* easy = transfer->easy;
        if (!easy) {
            // The job is answered at once with a Transport error, and its Transfer is destroyed at
            // the end of this iteration.
            Outcome outcome{transfer->job.id, HttpError{HttpError::Kind::Transport, 0, transfer->job.url,
                                                        "cannot create a transfer"}};
            m_deliver(std::move(outcome));
            continue;
        }
        curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, m_options.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // An empty string asks libcurl to offer every encoding it supports and to decode the body,
        // so onBody sees decoded bytes.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lumeko/1.0");
        // Lets libcurl refuse a body whose announced size already passes the limit; onBody covers
        // bodies of unknown length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBodyBytes));
        applyTimeouts(easy, m_options.timeouts);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        for (const auto& line : transfer->job.headerLines)
            transfer->requestHeaders = curl_slist_append(transfer->requestHeaders, line.c_str());
        if (transfer->requestHeaders) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->requestHeaders);
        if (transfer->job.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->job.body.size()));
            // Setting the size first makes libcurl copy exactly that many bytes, so a body
            // containing zero bytes is sent whole.
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, transfer->job.body.c_str());
        }
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            // A handle that cannot join the multi handle is answered with a Transport error; its
            // Transfer is destroyed when the loop goes on.
            m_deliver(Outcome{transfer->job.id, HttpError{HttpError::Kind::Transport, 0, transfer->job.url,
                                                          "cannot start the transfer"}});
            continue;
        }
        m_transfers.emplace(easy, std::move(transfer));
    }
}

// Drains every message libcurl has queued. Returns whether anything finished, which tells run to
// loop again instead of waiting.
bool CurlWorker::finishTransfers()
{
    bool finished = false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = m_transfers.find(message->easy_handle);
        if (it == m_transfers.end()) continue;
        // The Transfer leaves the map before delivery and is destroyed after it, once its handle
        // is out of the multi handle.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_transfers.erase(it);
        int code = message->data.result;
        curl_multi_remove_handle(m_multi, transfer->easy);
        finished = true;
        m_deliver(outcomeOf(*transfer, code));
    }
    return finished;
}

// Checks in this order: libcurl error, unfollowed redirect, non-2xx status, content type, then
// serialization. The status is read even on failure, so an error that follows an answer carries
// it.
CurlWorker::Outcome CurlWorker::outcomeOf(Transfer& transfer, int curlCode) const
{
    Outcome outcome{transfer.job.id, HttpError{}};
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    std::string finalUrl = effectiveUrl ? effectiveUrl : transfer.job.url;

    if (curlCode != CURLE_OK) {
        HttpError error{HttpError::Kind::Transport, static_cast<int>(status), finalUrl, {}};
        // tooLarge is checked besides the file-size code because a stop in onBody surfaces as a
        // write error.
        if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
            error.kind = HttpError::Kind::TooLarge;
            error.message = "the body is larger than " + std::to_string(m_options.maxBodyBytes) + " bytes";
        } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
            error.kind = HttpError::Kind::Timeout;
            error.message = transfer.errorText[0] ? transfer.errorText.data() : "timed out";
        } else {
            error.message = transfer.errorText[0] ? transfer.errorText.data()
                                                  : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
        outcome.result = std::move(error);
        return outcome;
    }

    char* contentType = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType);
    transfer.response.url = finalUrl;
    transfer.response.statusCode = static_cast<int>(status);
    transfer.response.mimeType = mimeTypeOf(contentType);

    if (!m_options.followRedirects && status >= 300 && status <= 399) {
        // A 3xx answer with redirects off succeeds with an empty body and null json, and skips the
        // status and content-type checks.
        outcome.result = HttpResult{std::move(transfer.response), {}, {}, {}};
        return outcome;
    }
    if (status < 200 || status > 299) {
        outcome.result = HttpError{HttpError::Kind::Status, static_cast<int>(status), finalUrl,
                                   "the server answered with status " + std::to_string(status)};
        return outcome;
    }
    const auto& acceptable = m_options.acceptableContentTypes;
    const auto& mime = transfer.response.mimeType;
    // An answer with neither a content type nor a body, such as a 204, passes the type check;
    // "text/html" with a body fails it unless the set lists it.
    bool contentless = mime.empty() && transfer.body.empty();
    if (!acceptable.empty() && !contentless && !acceptable.count(mime)) {
        outcome.result = HttpError{HttpError::Kind::ContentType, static_cast<int>(status), finalUrl,
                                   "unacceptable content type \"" + mime + "\""};
        return outcome;
    }
    serialize(transfer, outcome);
    return outcome;
}

// Data hands the bytes over unchanged; Json parses them, and a parse failure becomes a Parse error
// that keeps the status and the final URL.
void CurlWorker::serialize(Transfer& transfer, Outcome& outcome) const
{
    HttpResult result;
    result.response = std::move(transfer.response);
    if (m_options.serializer == ResponseSerializer::Data) {
        result.data = std::move(transfer.body);
        outcome.result = std::move(result);
        return;
    }
    auto parsed = JsonBody::parse(transfer.body);
    if (!parsed.ok) {
        outcome.result = HttpError{HttpError::Kind::Parse, result.response.statusCode, result.response.url,
                                   "the body is not JSON: " + parsed.error};
        return;
    }
    result.json = std::move(parsed.value);
    outcome.result = std::move(result);
}

// The poll wakes on socket activity, on curl_multi_wakeup or after kPollTimeoutMs, whichever comes
// first.
void CurlWorker::run()
{
    std::deque<Job> waiting;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
        }
        takeIncoming(waiting);
        startTransfers(waiting);
        int running = 0;
        curl_multi_perform(m_multi, &running);
        // A finished transfer frees a slot: start the next one before waiting again.
        if (finishTransfers()) continue;
        curl_multi_poll(m_multi, nullptr, 0, kPollTimeoutMs, nullptr);
    }
    // Stopping: drop what is left without an outcome.
    for (auto& [easy, transfer] : m_transfers) curl_multi_remove_handle(m_multi, easy);
    // Clearing destroys each Transfer, which cleans up its easy handle after it has left the multi
    // handle.
    m_transfers.clear();
}

} // namespace net
