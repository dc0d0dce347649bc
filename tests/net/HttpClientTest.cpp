/*
 * Tests net::HttpClient against a local test HTTP server: how JSON and raw-data answers are
 * accepted or rejected by status, content type and body, and how it handles redirects, bad URLs,
 * refused or stalled connections, oversized bodies, limits on concurrent transfers, parameters and
 * extra header fields, reuse of one connection, and destruction of the client. start issues a
 * request whose callbacks write into a shared Outcome; fetch pumps the main run loop until that
 * Outcome is done, because the client's callbacks are delivered on the main loop. Gate blocks the
 * server's handler threads until a test opens it, so overlapping and late answers happen when the
 * test chooses and do not depend on sleeps.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/net/StallingListener.h"
#include "tests/net/TestHttpServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

using net::HttpClient;
using net::HttpClientOptions;
using net::HttpError;
using net::HttpResult;
using Kind = HttpError::Kind;

// Seconds the main loop is run while waiting for one outcome, so a hang fails the test instead of
// blocking it.
constexpr double kIoTimeout = 20.0;

struct Outcome {
    // At most one of result and error is expected to be set.
    std::optional<HttpResult> result;
    std::optional<HttpError> error;
    bool onMainThread = false;
    // Counts the callbacks, so fetch can check that a request ended exactly once.
    int calls = 0;
    bool done() const { return calls > 0; }
};

std::shared_ptr<Outcome> start(HttpClient& client, const std::string& url, const HttpClient::Parameters& parameters = {},
                               bool post = false)
{
    // Held through a shared_ptr that both callbacks capture by value, so they write to a live
    // Outcome even after start has returned.
    auto outcome = std::make_shared<Outcome>();
    auto success = [outcome](const HttpResult& result) {
        outcome->result = result;
        outcome->onMainThread = foundation::RunLoop::isMainThread();
        ++outcome->calls;
    };
    auto failure = [outcome](const HttpError& error) {
        outcome->error = error;
        outcome->onMainThread = foundation::RunLoop::isMainThread();
        ++outcome->calls;
    };
    if (post) {
        client.post(url, parameters, success, failure);
    } else {
        client.get(url, parameters, success, failure);
    }
    return outcome;
}

Outcome fetch(HttpClient& client, const std::string& url, const HttpClient::Parameters& parameters = {},
              bool post = false)
{
    auto outcome = start(client, url, parameters, post);
    // runUntil returns false on timeout; EXPECT rather than ASSERT, so fetch still returns what
    // was recorded.
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return outcome->done(); }, kIoTimeout)) << url;
    EXPECT_EQ(outcome->calls, 1);
    return *outcome;
}

// Holds the server's handlers until the test opens it, so that requests overlap, or an answer
// comes late, because the test says so and not because a handler slept long enough.
class Gate {
public:
    // Opening on destruction releases any handler thread still blocked in pass when a test leaves
    // early through a failed ASSERT.
    ~Gate() { open(); }
    // Called by a handler: waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        // Counted while blocked, so a test can wait until a given number of handlers are held.
        ++m_waiting;
        m_opened.wait(lock, [this] { return m_open; });
        --m_waiting;
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock before the notify, so a waiter cannot check m_open and then miss
            // the wake-up.
            m_open = true;
        }
        m_opened.notify_all();
    }
    int waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    // mutable so that the const waiting() can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    int m_waiting = 0;
};

HttpClientOptions jsonOptions()
{
    HttpClientOptions options;
    // Only these two types are accepted, which is why application/json and text/plain fail below
    // as ContentType.
    options.acceptableContentTypes = {"text/html", "text/json"};
    return options;
}

class HttpClientTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment m_environment;
    testnet::TestHttpServer m_server;
};

// One row per kind of answer the JSON serializer must tell apart.
struct JsonCase {
    const char* name;
    int status;
    const char* contentType;
    std::string body;
    std::optional<Kind> failure;
    nlohmann::json expected;
};

TEST_F(HttpClientTest, JsonAnswersSucceedOrFailByStatusContentTypeAndBody)
{
    // The status is checked before the content type (a 500 with a wrong type is a Status failure);
    // a charset parameter and upper case in the type are accepted. An empty or blank body yields
    // null JSON. Raw control characters and the BOM, zero-width space and soft hyphen are dropped,
    // so "a\nb\tc\x01\x7f" reads as "abc".
    const std::vector<JsonCase> cases = {
        {"object", 200, "text/json", R"({"a":[1,2]})", std::nullopt, {{"a", {1, 2}}}},
        {"html with charset", 200, "text/html; charset=utf-8", "[1]", std::nullopt, {1}},
        {"upper-case type", 200, "Text/JSON", "[2]", std::nullopt, {2}},
        {"empty body", 200, "text/json", "", std::nullopt, nullptr},
        {"one blank", 200, "text/html", " ", std::nullopt, nullptr},
        {"raw control characters", 200, "text/json", "{\"t\":\"a\nb\tc\x01\x7f\"}", std::nullopt, {{"t", "abc"}}},
        {"format characters", 200, "text/json", "\xEF\xBB\xBF{\"t\":\"x\xE2\x80\x8By\xC2\xAD\"}", std::nullopt,
         {{"t", "xy"}}},
        {"application/json", 200, "application/json", "{}", Kind::ContentType, nullptr},
        {"text/plain", 200, "text/plain", "{}", Kind::ContentType, nullptr},
        {"not found", 404, "text/json", "{}", Kind::Status, nullptr},
        {"server error with a wrong type", 500, "application/json", "{}", Kind::Status, nullptr},
        {"not JSON", 200, "text/html", "<html></html>", Kind::Parse, nullptr},
        {"truncated", 200, "text/json", R"({"a":[1,2)", Kind::Parse, nullptr},
        {"number at top level", 200, "text/json", "5", Kind::Parse, nullptr},
        {"invalid UTF-8", 200, "text/json", "{\"a\":\"\xC3\x28\"}", Kind::Parse, nullptr},
    };
    HttpClient client(jsonOptions());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // A path of its own for each case, so no answer registered for one case serves another.
        std::string path = "/case" + std::to_string(i);
        m_server.answer(path, c.body, c.contentType, c.status);
        Outcome outcome = fetch(client, m_server.url(path));
        // Failures and successes alike must be delivered on the main thread.
        EXPECT_TRUE(outcome.onMainThread);
        if (c.failure) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->kind, *c.failure) << outcome.error->description();
            // A failed answer still carries the HTTP status it came with.
            EXPECT_EQ(outcome.error->statusCode, c.status);
            EXPECT_FALSE(outcome.error->message.empty());
        } else {
            ASSERT_TRUE(outcome.result) << outcome.error->description();
            EXPECT_EQ(outcome.result->json, c.expected);
            EXPECT_EQ(outcome.result->response.statusCode, c.status);
            EXPECT_EQ(outcome.result->response.url, m_server.url(path));
        }
    }
}

TEST_F(HttpClientTest, DataSerializerHandsOverExactBytesOfAcceptedTypesOnly)
{
    HttpClientOptions options;
    options.serializer = net::ResponseSerializer::Data;
    options.acceptableContentTypes = {"image/jpeg"};
    HttpClient client(options);
    // Built with an explicit length of 9, so the embedded zero byte stays in the string.
    std::string bytes("\xFF\xD8\xFF\x00\x01rest", 9);
    m_server.answer("/page.jpg", bytes, "image/jpeg");
    m_server.answer("/page.png", bytes, "image/png");

    Outcome jpeg = fetch(client, m_server.url("/page.jpg"));
    ASSERT_TRUE(jpeg.result);
    EXPECT_EQ(jpeg.result->data, bytes);
    EXPECT_EQ(jpeg.result->response.mimeType, "image/jpeg");
    // The header lookup uses a lower-case name for the Content-Length the server sent.
    EXPECT_EQ(jpeg.result->response.header("content-length"), "9");

    Outcome png = fetch(client, m_server.url("/page.png"));
    ASSERT_TRUE(png.error);
    EXPECT_EQ(png.error->kind, Kind::ContentType);
}

TEST_F(HttpClientTest, TheBodyIsProcessedOnTheWorkerForSuccessesOnlyAndItsProductArrivesWithTheResult)
{
    HttpClientOptions options;
    options.serializer = net::ResponseSerializer::Data;
    options.acceptableContentTypes = {"image/jpeg"};
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto onMain = std::make_shared<std::atomic<bool>>(false);
    // Runs once per accepted answer and stores a value in processed, here the body's size: 12 for
    // "twelve bytes".
    options.processBody = [calls, onMain](HttpResult& result) {
        ++*calls;
        if (foundation::RunLoop::isMainThread()) *onMain = true;
        result.processed = result.data.size();
    };
    HttpClient client(options);
    m_server.answer("/page.jpg", "twelve bytes", "image/jpeg");
    m_server.answer("/page.png", "twelve bytes", "image/png");

    Outcome jpeg = fetch(client, m_server.url("/page.jpg"));
    ASSERT_TRUE(jpeg.result);
    ASSERT_TRUE(jpeg.result->processed.has_value());
    EXPECT_EQ(std::any_cast<std::size_t>(jpeg.result->processed), 12u);
    EXPECT_TRUE(jpeg.onMainThread);

    Outcome png = fetch(client, m_server.url("/page.png"));
    EXPECT_TRUE(png.error);
    // The png answer failed its content-type check, so the body was processed only once, for the
    // jpeg, and never on the main thread.
    EXPECT_EQ(calls->load(), 1) << "a failure is not processed";
    EXPECT_FALSE(onMain->load());
}

TEST_F(HttpClientTest, RedirectsAreFollowedAndTheFinalUrlReported)
{
    HttpClient client(jsonOptions());
    m_server.redirect("/old", "/new");
    m_server.answer("/new", R"({"moved":true})", "text/json");
    // A path that redirects to itself must end in a Transport failure instead of looping.
    m_server.redirect("/loop", "/loop");

    Outcome moved = fetch(client, m_server.url("/old"));
    ASSERT_TRUE(moved.result);
    EXPECT_EQ(moved.result->response.url, m_server.url("/new"));
    EXPECT_EQ(moved.result->json["moved"], true);

    Outcome loop = fetch(client, m_server.url("/loop"));
    ASSERT_TRUE(loop.error);
    EXPECT_EQ(loop.error->kind, Kind::Transport);
}

TEST_F(HttpClientTest, AClientThatDoesNotFollowRedirectsReadsWhereItIsSent)
{
    HttpClientOptions options = jsonOptions();
    options.followRedirects = false;
    HttpClient client(options);
    // The Location uses a non-http scheme; with following turned off it is handed back as a 302
    // result.
    m_server.redirect("/authorize", "app://callback?code=1&state=s");
    m_server.answer("/plain", R"({"here":true})", "text/json");
    m_server.answer("/broken", "not json", "text/json");

    Outcome sent = fetch(client, m_server.url("/authorize"));
    ASSERT_TRUE(sent.result) << "a redirect to any scheme is handed over, not followed";
    EXPECT_EQ(sent.result->response.statusCode, 302);
    EXPECT_EQ(sent.result->response.header("location"), "app://callback?code=1&state=s");
    // The reported URL is the one requested, not the Location.
    EXPECT_EQ(m_server.url("/authorize"), sent.result->response.url);

    Outcome plain = fetch(client, m_server.url("/plain"));
    ASSERT_TRUE(plain.result) << "other answers go through the serializer as before";
    EXPECT_EQ(plain.result->json["here"], true);
    Outcome broken = fetch(client, m_server.url("/broken"));
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->kind, Kind::Parse);
}

TEST_F(HttpClientTest, UnusableUrlsFailLaterOnTheMainThread)
{
    HttpClient client(jsonOptions());
    // Each URL fails with InvalidURL, and the failure must only arrive once the main loop runs.
    for (const char* url : {"not a url", "", "ftp://127.0.0.1/file", "file:///etc/passwd", "http://exa mple/"}) {
        SCOPED_TRACE(url);
        auto outcome = start(client, url);
        EXPECT_FALSE(outcome->done()) << "a failure must not run inside get()";
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return outcome->done(); }, kIoTimeout));
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->kind, Kind::InvalidURL);
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure)
{
    std::string url;
    {
        // The server is destroyed when this block ends, so its port refuses the connection and no
        // status code is set.
        testnet::TestHttpServer gone;
        url = gone.url("/anything");
    }
    HttpClient client(jsonOptions());
    Outcome outcome = fetch(client, url);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, Kind::Transport);
    EXPECT_EQ(outcome.error->statusCode, 0);
}

TEST_F(HttpClientTest, BodiesPastTheLimitFailWhetherTheirLengthIsAnnouncedOrNot)
{
    HttpClientOptions options = jsonOptions();
    options.maxBodyBytes = 1024 * 1024;
    HttpClient client(options);
    std::string exactly(options.maxBodyBytes - 4, ' ');
    // maxBodyBytes - 4 blanks plus "[" and "1]" make 1048575 bytes, one under the 1 MiB limit.
    m_server.answer("/fits", "[" + exactly + "1]", "text/json"); // limit minus 1 byte
    // Twice the limit, announced up front by Content-Length.
    m_server.answer("/announced", std::string(2 * options.maxBodyBytes, ' '), "text/json");
    m_server.on("/streamed", [](const httplib::Request&, httplib::Response& response) {
        // A chunked body with no announced length, streamed in 64 KiB pieces until offset 8 MiB,
        // so the limit can only be seen while the body is read.
        response.set_chunked_content_provider("text/json", [](std::size_t offset, httplib::DataSink& sink) {
            std::string chunk(64 * 1024, ' ');
            if (offset >= 8 * 1024 * 1024) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });

    Outcome fits = fetch(client, m_server.url("/fits"));
    ASSERT_TRUE(fits.result) << fits.error->description();
    EXPECT_EQ(fits.result->json, nlohmann::json({1}));
    for (const char* path : {"/announced", "/streamed"}) {
        SCOPED_TRACE(path);
        Outcome tooLarge = fetch(client, m_server.url(path));
        ASSERT_TRUE(tooLarge.error);
        EXPECT_EQ(tooLarge.error->kind, Kind::TooLarge) << tooLarge.error->description();
    }
}

// Short limits, so that a stalled transfer fails quickly; the low-speed window is one second,
// the shortest the library measures.
HttpClientOptions impatientOptions()
{
    HttpClientOptions options = jsonOptions();
    options.timeouts.connect = std::chrono::milliseconds(2000);
    // A 300 ms cap on the whole transfer, and a low-speed rule that fails a transfer running under
    // 1000 bytes a second for one second.
    options.timeouts.total = std::chrono::milliseconds(300);
    options.timeouts.lowSpeedBytesPerSecond = 1000;
    options.timeouts.lowSpeedTime = std::chrono::seconds(1);
    return options;
}

bool allDone(const std::vector<std::shared_ptr<Outcome>>& outcomes)
{
    return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done(); });
}

TEST_F(HttpClientTest, ServersThatStallFailAsTimeoutsAndFreeTheirSlots)
{
    testnet::StallingListener stalling;
    ASSERT_NE(stalling.port(), 0);
    HttpClientOptions options = impatientOptions();
    HttpClient client(options);
    m_server.answer("/healthy", "[1]", "text/json");

    // Every slot taken by a server that never answers; the healthy request waits behind them.
    std::vector<std::shared_ptr<Outcome>> stalled;
    // Every concurrent slot goes to a listener that never answers; the healthy request can only
    // run once they time out and free their slots.
    for (int i = 0; i < options.maxConcurrentTransfers; ++i) stalled.push_back(start(client, stalling.url("/home")));
    auto healthy = start(client, m_server.url("/healthy"));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return allDone(stalled) && healthy->done(); }, kIoTimeout));
    for (auto& outcome : stalled) {
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->kind, Kind::Timeout) << outcome->error->description();
        EXPECT_TRUE(outcome->onMainThread);
    }
    ASSERT_TRUE(healthy->result) << healthy->error->description();
    EXPECT_EQ(healthy->result->json, nlohmann::json({1}));
}

TEST_F(HttpClientTest, ABodyThatTricklesSlowerThanTheLowSpeedLimitTimesOut)
{
    HttpClientOptions options = impatientOptions();
    // The total limit is set to 0; the test expects the transfer to end as a Timeout through the
    // low-speed rule.
    options.timeouts.total = std::chrono::milliseconds(0);
    HttpClient client(options);
    m_server.on("/trickle", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/json", [](std::size_t offset, httplib::DataSink& sink) {
            // A byte every 100 ms, for at most 10 s: far below the limit, far past its window.
            if (offset >= 100) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // "[" followed by blanks, so the body never becomes complete JSON.
            return sink.write(offset == 0 ? "[" : " ", 1);
        });
    });
    Outcome outcome = fetch(client, m_server.url("/trickle"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, Kind::Timeout) << outcome.error->description();
}

TEST_F(HttpClientTest, ConcurrentTransfersStayWithinTheLimitAndAllFinish)
{
    HttpClientOptions options = jsonOptions();
    // Two slots for six requests, so four must queue inside the client.
    options.maxConcurrentTransfers = 2;
    HttpClient client(options);
    auto gate = std::make_shared<Gate>();
    m_server.on("/slow", [gate](const httplib::Request&, httplib::Response& response) {
        gate->pass();
        response.set_content("[]", "text/json");
    });
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 6; ++i) outcomes.push_back(start(client, m_server.url("/slow")));
    // Both slots are taken and held; the other four wait in the client.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate->waiting() == 2; }, kIoTimeout));
    gate->open();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done(); }); },
        kIoTimeout));
    for (auto& outcome : outcomes) EXPECT_TRUE(outcome->result);
    EXPECT_EQ(m_server.requestCount("/slow"), 6);
    // The server saw all six requests, and never more than two at once.
    EXPECT_EQ(m_server.maxInFlight(), 2);
}

TEST_F(HttpClientTest, ParametersGoIntoTheQueryOfAGetAndTheFormOfAPost)
{
    HttpClient client(jsonOptions());
    m_server.answer("/search", "{}", "text/json");
    // A value with non-ASCII characters and a space, so the server's decoded value shows the
    // encoding was done correctly.
    HttpClient::Parameters parameters = {{"key", "云端 王"}, {"page", "0"}};

    // The URL's own type=1 must survive next to the added parameters.
    ASSERT_TRUE(fetch(client, m_server.url("/search?type=1"), parameters).result);
    auto get = m_server.lastRequest();
    EXPECT_EQ(get.get_param_value("key"), "云端 王");
    EXPECT_EQ(get.get_param_value("page"), "0");
    EXPECT_EQ(get.get_param_value("type"), "1");

    ASSERT_TRUE(fetch(client, m_server.url("/search"), parameters, true).result);
    auto post = m_server.lastRequest();
    EXPECT_EQ(post.method, "POST");
    // A POST sends the parameters as a form-encoded body.
    EXPECT_EQ(post.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.get_param_value("key"), "云端 王");
}

TEST_F(HttpClientTest, ExtraHeaderFieldsGoWithTheRequestOnly)
{
    HttpClient client(jsonOptions());
    m_server.answer("/me", "{}", "text/json");
    // Sent without extra fields, so no Authorization header may arrive.
    auto outcome = start(client, m_server.url("/me"), {}, false);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return outcome->done(); }, kIoTimeout));
    EXPECT_EQ(m_server.lastRequest().get_header_value("Authorization"), "");

    bool done = false;
    // The fifth argument carries extra header fields for this request only.
    client.get(m_server.url("/me"), {}, [&](const HttpResult&) { done = true; }, [&](const HttpError&) { done = true; },
               {{"Authorization", "Bearer abc"}});
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return done; }, kIoTimeout));
    auto request = m_server.lastRequest();
    EXPECT_EQ(request.get_header_value("Authorization"), "Bearer abc");
    EXPECT_EQ(request.target, "/me") << "the field never goes into the URL";
}

TEST(HttpClientConnectionTest, SequentialRequestsReuseOneConnection)
{
    testnet::TestHttpServer server(true);
    std::mutex mutex;
    std::set<int> clientPorts;
    // Handlers run on server threads, so the set of ports is guarded by the mutex.
    server.on("/page", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        clientPorts.insert(request.remote_port);
        response.set_content("[1]", "text/json");
    });
    {
        HttpClient client(jsonOptions());
        for (int i = 0; i < 3; ++i) {
            Outcome outcome = fetch(client, server.url("/page"));
            ASSERT_TRUE(outcome.result);
        }
    }
    std::lock_guard lock(mutex);
    // All three requests came from one client port, so they shared a single connection.
    EXPECT_EQ(clientPorts.size(), 1u);
    // Resets the main run loop before the next test.
    foundation::RunLoop::main().reset();
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsItsCallbacks)
{
    // The client is destroyed while the server holds the request: its worker is joined, so
    // once the answer is let go there is nothing left that could hand it over.
    auto gate = std::make_shared<Gate>();
    m_server.on("/held", [gate](const httplib::Request&, httplib::Response& response) {
        gate->pass();
        response.set_content("[]", "text/json");
    });
    auto client = std::make_unique<HttpClient>(jsonOptions());
    auto held = start(*client, m_server.url("/held"));
    // Waits until the handler is holding the request, then destroys the client while it is still
    // held.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return gate->waiting() == 1; }, kIoTimeout));
    client.reset();
    gate->open();
    foundation::RunLoop::main().runPending();
    // Nothing is delivered after the gate opens, because the client and its callbacks are gone.
    EXPECT_FALSE(held->done());

    // The answer has already been handed to the main queue when the client goes: it is dropped.
    m_server.answer("/a", "[]", "text/json");
    client = std::make_unique<HttpClient>(jsonOptions());
    auto answered = start(*client, m_server.url("/a"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kIoTimeout);
    // Polls until the answer has been queued on the main loop but not yet run, then destroys the
    // client before the loop runs it.
    while (!foundation::RunLoop::main().hasQueuedTasks() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(foundation::RunLoop::main().hasQueuedTasks());
    client.reset();
    foundation::RunLoop::main().runPending();
    // The queued answer is dropped and never reaches the callback.
    EXPECT_FALSE(answered->done());
}

TEST_F(HttpClientTest, ClientDestroyedInsideItsOwnCallbackIsSafe)
{
    m_server.answer("/a", "[]", "text/json");
    auto client = std::make_shared<HttpClient>(jsonOptions());
    bool called = false;
    client->get(
        m_server.url("/a"), {},
        [&called, keep = client](const HttpResult&) mutable {
            called = true;
            keep.reset();
        },
        nullptr);
    std::weak_ptr<HttpClient> weak = client;
    // After this, only the callback's copy keeps the client alive.
    client.reset();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return called; }, kIoTimeout));
    // The client must be destroyed once its own callback has dropped the last reference.
    EXPECT_TRUE(weak.expired());
}

} // namespace
