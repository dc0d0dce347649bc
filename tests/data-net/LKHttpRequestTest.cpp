/*
 * Tests LKHttpRequest's JSON fetching, its disk copies and its handling of network status, against
 * a local content server that can inject faults. request() calls getDataWithURL and records
 * successes and failures in a shared Call. waitFor, setNetwork and explicit run-loop advances
 * decide exactly when outcomes, status reports and timed dismissals happen. The tests cover
 * indented copies named by the MD5 of the full URL, answering from the copy while offline, status
 * messages shown through a recording presenter and dismissed after two seconds, and the failure
 * kind for each bad answer. They also cover size and nesting limits, redirects, serving a call
 * again when the network changes, and POST.
 */
#include "data/LKHttpRequest.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/net/ReachabilityMonitor.h"
#include "support/ServerAddress.h"
#include "tests/data-net/RecordingPresenter.h"
#include "tests/net/TestHttpServer.h"
#include "support/TestEnvironment.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using Status = net::ReachabilityStatus;
using Strings = std::vector<std::string>;

// Upper bound, in seconds, for waits on real I/O.
constexpr double kIoTimeout = 30.0;
// The presenter events expected for the offline message and the unknown-network message.
const std::string kNoNetwork = "info:无网络连接，请检查网络";
const std::string kUnknown = "info:未识别的网络";

// Endpoints of the content server, with the queries the screens send.
const std::string kHome = "/api/mh/getCartoonHomePage.php";
const std::string kList = "/api/mh/getBoutique.php";
const std::string kNewest = "/api/mh/getCartoonNew.php";

// The home endpoint gets a percent-encoded app name and os; the others get a paging query. url()
// appends these, so each copy's file name hashes the full URL, query included.
std::string queryFor(const std::string& path)
{
    if (path == kHome) return "?appname=" + foundation::percentEncodeQueryValue("青麦漫画") + "&os=ios";
    return "?page=0&limit=6&os=ios";
}

// What one getDataWithURL call saw.
struct Call {
    // Every JSON value and every error the call's callbacks received, in order; a call can succeed
    // more than once when it is served again.
    std::vector<nlohmann::json> successes;
    std::vector<net::HttpError> failures;
    int outcomes() const { return static_cast<int>(successes.size() + failures.size()); }
};

class LKHttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        // Points the app at this server and installs the recording presenter, so each test starts
        // with an empty event list.
        testsupport::pointAtServer(m_server.baseURL());
        kit::StatusPresenter::setShared(m_presenter);
    }


    std::string url(const std::string& path) const { return m_server.baseURL() + path + queryFor(path); }

    std::shared_ptr<Call> request(const std::string& path)
    {
        return requestUrl(url(path));
    }

    std::shared_ptr<Call> requestUrl(const std::string& url)
    {
        // The callbacks hold the Call by shared_ptr, so outcomes that arrive after request returns
        // are still recorded.
        auto call = std::make_shared<Call>();
        LKHttpRequest::getDataWithURL(
            url, nullptr, [call](const nlohmann::json& value) { call->successes.push_back(value); },
            [call](const net::HttpError& error) { call->failures.push_back(error); });
        return call;
    }

    // Waits for real I/O (a GET) to give the call `count` outcomes.
    void waitFor(const std::shared_ptr<Call>& call, int count = 1)
    {
        // After the outcomes arrive, pending main-loop work and the global queue are drained, so
        // anything queued behind them has finished before the test checks files or counts.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return call->outcomes() >= count; }, kIoTimeout));
        foundation::RunLoop::main().runPending();
        foundation::GlobalQueue::shared().waitIdle();
    }

    // Changes the network status and lets the report arrive.
    void setNetwork(std::optional<Status> status)
    {
        // Passing nullopt removes the forced status; with the loopback server, that reads as
        // online.
        net::ReachabilityMonitor::shared().forceStatus(status);
        foundation::RunLoop::main().runPending();
    }

    fs::path cacheFile(const std::string& path) const
    {
        // The copy's file name is md5String of the full URL, query included.
        return fs::path(LKHttpRequest::getDataCachePath()) / LKHttpRequest::md5String(url(path));
    }

    Strings cacheFolderEntries() const
    {
        Strings names;
        // Lists every entry in the cache folder. The test after it expects exactly one file after
        // a single successful call.
        for (auto& item : fs::directory_iterator(LKHttpRequest::getDataCachePath()))
            names.push_back(item.path().filename().string());
        return names;
    }

    testsupport::TestEnvironment m_environment;
    contentserver::ContentServer m_server;
    std::shared_ptr<testdatanet::RecordingPresenter> m_presenter = std::make_shared<testdatanet::RecordingPresenter>();
};

TEST_F(LKHttpRequestTest, OnlineSuccessLeavesOnePrettyCopyNamedByTheMd5OfTheUrl)
{
    auto call = request(kHome);
    EXPECT_EQ(call->outcomes(), 0) << "the outcome arrives later, on the main thread";
    waitFor(call);
    ASSERT_EQ(call->successes.size(), 1u);
    EXPECT_TRUE(call->successes[0].is_object());

    Strings files = cacheFolderEntries();
    ASSERT_EQ(files.size(), 1u);
    // The name must be 32 lowercase hex characters, and the content must be indented JSON equal to
    // the delivered value.
    EXPECT_TRUE(std::regex_match(files[0], std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(fs::path(LKHttpRequest::getDataCachePath()) / files[0], cacheFile(kHome));
    std::ifstream in(cacheFile(kHome));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\n  "), std::string::npos) << "the copy is indented JSON";
    EXPECT_EQ(nlohmann::json::parse(text), call->successes[0]);
    EXPECT_TRUE(m_presenter->events().empty());
}

TEST_F(LKHttpRequestTest, OfflineServesTheCachedCopyWithoutAGet)
{
    auto online = request(kList);
    waitFor(online);
    setNetwork(Status::NotReachable);
    // Going offline after a network answer must not deliver the answered call a second time.
    EXPECT_EQ(online->successes.size(), 1u) << "a call answered from the network is not served again";

    auto offline = request(kList);
    // Answering from the copy needs no I/O, so running pending main-loop work is enough.
    foundation::RunLoop::main().runPending();
    ASSERT_EQ(offline->successes.size(), 1u);
    EXPECT_EQ(offline->successes[0], online->successes[0]);
    EXPECT_EQ(m_server.requestCount(kList), 1);
    EXPECT_TRUE(m_presenter->events().empty());
}

TEST_F(LKHttpRequestTest, OfflineWithoutAUsableCopyShowsTheMessageForTwoSeconds)
{
    setNetwork(Status::NotReachable);
    // Makes three unusable sources: kNewest has no file, kHome's file is cut short, and kList's
    // file holds a bare number instead of an object or array.
    std::ofstream(cacheFile(kHome)) << R"({"cut":[1,)";
    std::ofstream(cacheFile(kList)) << "42";
    for (const std::string& path : {kNewest, kHome, kList}) { // never fetched, truncated, not a container
        SCOPED_TRACE(path);
        auto call = request(path);
        foundation::RunLoop::main().runPending();
        EXPECT_EQ(call->outcomes(), 0);
        EXPECT_EQ(m_presenter->events(), Strings{kNoNetwork});
        // At 1.9 seconds the message is still showing; the dismissal arrives at exactly 2.0
        // seconds.
        foundation::RunLoop::main().advance(1.9);
        EXPECT_EQ(m_presenter->events().size(), 1u);
        foundation::RunLoop::main().advance(0.1);
        EXPECT_EQ(m_presenter->events(), (Strings{kNoNetwork, "dismiss"}));
        // A fresh presenter for each path lets each iteration expect exactly one message and one
        // dismissal.
        kit::StatusPresenter::setShared(m_presenter = std::make_shared<testdatanet::RecordingPresenter>());
    }
    EXPECT_EQ(m_server.requestCount(kNewest), 0);
}

TEST_F(LKHttpRequestTest, UnknownNetworkShowsItsMessageAndCallsNothing)
{
    auto fetched = request(kHome);
    waitFor(fetched);
    setNetwork(Status::Unknown); // the answered call is not served again: no message for it
    auto call = request(kHome);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(call->outcomes(), 0);
    EXPECT_EQ(fetched->outcomes(), 1);
    EXPECT_EQ(m_presenter->events(), (Strings{kUnknown}));
    foundation::RunLoop::main().advance(2.0);
    EXPECT_EQ(m_presenter->events(), (Strings{kUnknown, "dismiss"}));
    EXPECT_EQ(m_server.requestCount(kHome), 1);
}

TEST_F(LKHttpRequestTest, TheDismissalRemovesWhateverIsShownAfterTwoSeconds)
{
    setNetwork(Status::NotReachable);
    request(kNewest);
    foundation::RunLoop::main().runPending();
    foundation::RunLoop::main().advance(1.0);
    // Another status shown in between is still removed by the same dismissal at 2.0 seconds.
    m_presenter->showStatus("加载中"); // a screen's own indicator, shown in between
    foundation::RunLoop::main().advance(1.0);
    EXPECT_EQ(m_presenter->events(), (Strings{kNoNetwork, "status:加载中", "dismiss"}));
}

TEST_F(LKHttpRequestTest, FailedGetsCallFailOnlyAndCacheNothing)
{
    using Fault = contentserver::Fault;
    using Kind = net::HttpError::Kind;
    struct Case {
        const char* name;
        Fault fault;
        Kind kind;
    };
    // Each fault maps to the HttpError kind it must produce; both content types listed here are
    // rejected. Whatever the fault, no copy is written and no message is shown.
    std::vector<Case> cases = {
        {"application/json", Fault{.contentType = "application/json"}, Kind::ContentType},
        {"text/plain", Fault{.contentType = "text/plain"}, Kind::ContentType},
        {"status 404", Fault{.status = 404}, Kind::Status},
        {"status 500", Fault{.status = 500}, Kind::Status},
        {"truncated JSON", Fault{.body = Fault::Body::Truncated}, Kind::Parse},
        {"not JSON", Fault{.body = Fault::Body::NotJson}, Kind::Parse},
        {"dropped connection", Fault{.dropConnection = true}, Kind::Transport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setFault(kList, c.fault);
        auto call = request(kList);
        waitFor(call);
        ASSERT_EQ(call->failures.size(), 1u);
        EXPECT_TRUE(call->successes.empty());
        EXPECT_EQ(call->failures[0].kind, c.kind) << call->failures[0].description();
        EXPECT_FALSE(fs::exists(cacheFile(kList)));
    }
    EXPECT_TRUE(m_presenter->events().empty());
}

TEST_F(LKHttpRequestTest, RawControlCharactersInStringsStillParseAndAreDropped)
{
    auto clean = request(kHome);
    waitFor(clean);
    // The same content with raw control characters inside strings must still parse, match the
    // clean answer, and be cached in that cleaned form.
    m_server.setFault(kHome, contentserver::Fault{.controlCharacters = true});
    auto dirty = request(kHome);
    waitFor(dirty);
    ASSERT_EQ(dirty->successes.size(), 1u) << dirty->failures.at(0).description();
    EXPECT_EQ(dirty->successes[0], clean->successes.at(0));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(cacheFile(kHome))), dirty->successes[0]);
}

TEST_F(LKHttpRequestTest, EmptyBodyIsSuccessWithoutAValueAndWithoutACopy)
{
    // An Empty or a Blank body counts as one success with a null value and leaves no copy.
    for (auto body : {contentserver::Fault::Body::Empty, contentserver::Fault::Body::Blank}) {
        m_server.setFault(kList, contentserver::Fault{.body = body});
        auto call = request(kList);
        waitFor(call);
        ASSERT_EQ(call->successes.size(), 1u);
        EXPECT_TRUE(call->successes[0].is_null());
        EXPECT_FALSE(fs::exists(cacheFile(kList)));
    }
}

TEST_F(LKHttpRequestTest, ARedirectedAnswerIsCachedUnderTheUrlTheScreenPassed)
{
    // The copy is stored under the URL that was requested (kNewest), not the redirect target, so
    // going offline serves kNewest from it.
    m_server.setFault(kNewest, contentserver::Fault{.redirectTo = kList + queryFor(kList)});
    auto online = request(kNewest);
    waitFor(online);
    ASSERT_EQ(online->successes.size(), 1u);
    EXPECT_TRUE(fs::exists(cacheFile(kNewest)));
    EXPECT_FALSE(fs::exists(cacheFile(kList)));

    setNetwork(Status::NotReachable);
    auto offline = request(kNewest);
    foundation::RunLoop::main().runPending();
    ASSERT_EQ(offline->successes.size(), 1u);
    EXPECT_EQ(offline->successes[0], online->successes[0]);
}

TEST_F(LKHttpRequestTest, TwoQuickCallsAreServedOnceEachThenOnlyTheSecondAgain)
{
    setNetwork(Status::NotReachable);
    // Both copies are written directly. Each offline call is served once from its own copy.
    std::ofstream(cacheFile(kHome)) << R"({"copy":"home"})";
    std::ofstream(cacheFile(kList)) << R"({"copy":"list"})";
    auto first = request(kHome);
    auto second = request(kList);
    foundation::RunLoop::main().runPending();
    ASSERT_EQ(first->successes.size(), 1u);
    ASSERT_EQ(second->successes.size(), 1u);
    EXPECT_EQ(first->successes[0]["copy"], "home");
    EXPECT_EQ(second->successes[0]["copy"], "list");

    // When the network returns, only the most recent call, the list, is fetched; home gets no GET.
    setNetwork(std::nullopt); // back online: only the second call's GET runs
    waitFor(second, 2);
    EXPECT_EQ(first->successes.size(), 1u);
    ASSERT_EQ(second->successes.size(), 2u);
    EXPECT_TRUE(second->successes[1].is_array()) << "the list from the server, not the copy";
    EXPECT_EQ(m_server.requestCount(kHome), 0);
    EXPECT_EQ(m_server.requestCount(kList), 1);
}

// A call is served by the first status report after it was made; later changes of the network
// serve the most recent call again until the network has answered it, and then never again.
TEST_F(LKHttpRequestTest, ACallIsServedAgainOnlyUntilTheNetworkHasAnsweredIt)
{
    using Changes = std::vector<std::optional<Status>>;
    const std::optional<Status> online = std::nullopt; // the loopback server counts as Wi-Fi
    struct Case {
        const char* name;
        std::optional<Status> madeWhile;
        bool copy;       // a copy of an earlier answer is on the device
        bool failingGet; // the call's first GET fails
        Changes changes;
        int successes;
        int failures;
        int gets;
        Strings messages;
    };
    // Trace of the last case: the first GET fails with 500 (1 failure, 1 GET). NotReachable finds
    // no copy and shows kNoNetwork. WWAN fetches the list (1 success, 2 GETs). The final
    // NotReachable delivers nothing, because the network has already answered.
    const std::vector<Case> cases = {
        {"answered online, then any change", online, false, false,
         {Status::NotReachable, Status::Unknown, Status::ReachableViaWWAN, online}, 1, 0, 1, {}},
        {"shown from the copy, filled when the network returns, then left alone", Status::NotReachable, true,
         false, {online, Status::NotReachable, Status::ReachableViaWWAN}, 2, 0, 1, {}},
        {"the copy once while offline, however the status flips", Status::NotReachable, true, false,
         {Status::Unknown, Status::NotReachable}, 1, 0, 0, {kUnknown}},
        {"the offline message, then the network", Status::NotReachable, false, false,
         {Status::Unknown, online, Status::NotReachable}, 1, 0, 1, {kNoNetwork, kUnknown}},
        {"a failed GET, then the message, then the network", online, false, true,
         {Status::NotReachable, Status::ReachableViaWWAN, Status::NotReachable}, 1, 1, 2, {kNoNetwork}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto presenter = std::make_shared<testdatanet::RecordingPresenter>();
        kit::StatusPresenter::setShared(presenter);
        // Each case starts from its own copy state, because earlier cases may have left a copy
        // behind.
        std::filesystem::remove(cacheFile(kList));
        if (c.copy) std::ofstream(cacheFile(kList)) << R"({"copy":true})";
        if (c.failingGet) m_server.setFault(kList, contentserver::Fault{.status = 500});
        int getsBefore = m_server.requestCount(kList);
        setNetwork(c.madeWhile);

        auto call = request(kList);
        foundation::RunLoop::main().runPending();
        // Waits until the first GET has finished before faults are cleared, so a failingGet case
        // really sees the 500.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [&] { return LKHttpRequest::shareDefault().pendingCount() == 0; }, kIoTimeout));
        foundation::RunLoop::main().runPending();
        // Faults are cleared after the first round, so every GET triggered by a later status
        // change succeeds.
        m_server.clearFaults();
        for (const auto& status : c.changes) {
            setNetwork(status);
            ASSERT_TRUE(foundation::RunLoop::main().runUntil(
                [&] { return LKHttpRequest::shareDefault().pendingCount() == 0; }, kIoTimeout));
            foundation::RunLoop::main().runPending();
            foundation::GlobalQueue::shared().waitIdle();
        }
        EXPECT_EQ(call->successes.size(), static_cast<std::size_t>(c.successes));
        EXPECT_EQ(call->failures.size(), static_cast<std::size_t>(c.failures));
        EXPECT_EQ(m_server.requestCount(kList) - getsBefore, c.gets);
        // When at least one GET succeeded, the last value delivered must be the server's list, not
        // the copy object.
        if (c.gets > c.failures && !call->successes.empty()) {
            EXPECT_TRUE(call->successes.back().is_array()) << "the last answer is the server's list";
        }
        Strings messages;
        for (const auto& event : presenter->events()) {
            if (event != "dismiss") messages.push_back(event);
        }
        EXPECT_EQ(messages, c.messages);
        // Lets this case's dismissal fire now, so it does not land in the next case's presenter.
        foundation::RunLoop::main().advance(LKHttpRequest::kStatusMessageSeconds);
    }
}

TEST_F(LKHttpRequestTest, ACallServedOnceLeavesTheCallBeforeItToBeFilled)
{
    setNetwork(Status::NotReachable);
    std::ofstream(cacheFile(kList)) << R"({"copy":"list"})";
    std::ofstream(cacheFile(kHome)) << R"({"copy":"home"})";
    auto list = request(kList);
    foundation::RunLoop::main().runPending();
    auto once = std::make_shared<Call>();
    LKHttpRequest::getDataWithURL(
        url(kHome), nullptr, [once](const nlohmann::json& value) { once->successes.push_back(value); },
        [once](const net::HttpError& error) { once->failures.push_back(error); }, LKHttpRequest::Repeat::Never);
    foundation::RunLoop::main().runPending();
    ASSERT_EQ(once->successes.size(), 1u);
    ASSERT_EQ(list->successes.size(), 1u);

    setNetwork(std::nullopt);
    waitFor(list, 2);
    EXPECT_EQ(once->successes.size(), 1u);
    EXPECT_TRUE(list->successes.back().is_array());
    EXPECT_EQ(m_server.requestCount(kHome), 0);
    EXPECT_EQ(m_server.requestCount(kList), 1);
}

TEST_F(LKHttpRequestTest, AChangeWhileTheGetIsOnItsWayStartsNoSecondGet)
{
    // The answer is held back 0.3 seconds, so the status change arrives while the GET is still in
    // flight; only one GET may reach the server.
    m_server.setFault(kList, contentserver::Fault{.delaySeconds = 0.3});
    auto call = request(kList);
    foundation::RunLoop::main().runPending();
    setNetwork(Status::ReachableViaWWAN);
    waitFor(call);
    EXPECT_EQ(call->successes.size(), 1u);
    EXPECT_EQ(m_server.requestCount(kList), 1);
}

TEST_F(LKHttpRequestTest, AnUnwritableCacheLosesOnlyTheCopy)
{
    fs::path folder = foundation::Sandbox::cachesDirectory() / LKHttpRequest::kDataCacheFolder;
    // A plain file at the folder's path stops copies from being written. The online call still
    // succeeds, but offline there is no copy, so the message is shown and nothing is delivered.
    std::ofstream(folder) << "a file where the folder should be";
    auto call = request(kHome);
    waitFor(call);
    EXPECT_EQ(call->successes.size(), 1u);
    setNetwork(Status::NotReachable);
    auto offline = request(kHome);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(offline->outcomes(), 0);
    EXPECT_EQ(m_presenter->events(), Strings{kNoNetwork});
}

TEST_F(LKHttpRequestTest, CachePathAndDigest)
{
    std::string path = LKHttpRequest::getDataCachePath();
    EXPECT_EQ(path.back(), '/');
    // The path ends with a separator, and its parent is a fixed folder in the sandbox caches
    // directory that exists already.
    EXPECT_EQ(fs::path(path).parent_path(), foundation::Sandbox::cachesDirectory() / "LumekoDataCache");
    EXPECT_TRUE(fs::is_directory(path));
    // Fixed digests pin md5String's output for two inputs, one of them containing non-ASCII
    // characters.
    EXPECT_EQ(LKHttpRequest::md5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(LKHttpRequest::md5String("http://127.0.0.1:8080/api/mh/getSearchCartoon.php?key=云端"),
              "0e3d09856687de0a967d52dcba61c205");
}

// Answers the content server never gives: an endless body, and a POST.
TEST_F(LKHttpRequestTest, AHugeBodyFailsAtTheLimitInsteadOfFillingMemory)
{
    testnet::TestHttpServer server;
    server.on("/endless", [](const httplib::Request&, httplib::Response& response) {
        // Streams 1 MiB chunks of spaces until the offset passes 512 MiB; the client must give up
        // with TooLarge before buffering all of that.
        response.set_chunked_content_provider("text/json", [](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(1024 * 1024, ' ');
            if (offset > 512ull * 1024 * 1024) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });
    auto call = requestUrl(server.url("/endless"));
    waitFor(call);
    ASSERT_EQ(call->failures.size(), 1u);
    EXPECT_EQ(call->failures[0].kind, net::HttpError::Kind::TooLarge);
}

// For example, nestedArrays(3, "0") gives "[[[0]]]".
std::string nestedArrays(std::size_t depth, const std::string& inside = "")
{
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST_F(LKHttpRequestTest, AnswersNestedTooDeepFailAsUnparsableAndLeaveNoCopy)
{
    // The deepest answer that still parses, then ones whose recursive handling used to exhaust
    // the stack (a copy for the cache, an indented dump).
    m_server.setFault(kList, contentserver::Fault{.replaceBody = nestedArrays(128)});
    auto deepest = request(kList);
    waitFor(deepest);
    ASSERT_EQ(deepest->successes.size(), 1u);
    EXPECT_TRUE(fs::exists(cacheFile(kList)));
    fs::remove(cacheFile(kList));

    for (std::size_t depth : {129u, 20000u, 100000u}) {
        SCOPED_TRACE(depth);
        m_server.setFault(kList, contentserver::Fault{.replaceBody = nestedArrays(depth)});
        auto call = request(kList);
        waitFor(call);
        ASSERT_EQ(call->failures.size(), 1u);
        EXPECT_EQ(call->failures[0].kind, net::HttpError::Kind::Parse);
        EXPECT_FALSE(fs::exists(cacheFile(kList)));
    }

    // A copy nested as deep (left by an older program) reads as no copy when offline.
    std::ofstream(cacheFile(kList)) << nestedArrays(100000);
    setNetwork(Status::NotReachable);
    EXPECT_EQ(m_presenter->events(), Strings{kNoNetwork});
}

TEST_F(LKHttpRequestTest, TheCacheCopyGrowsLinearlyWithTheAnswerAtAnyDepth)
{
    // Indenting 100,000 numbers 128 levels deep would write 25 MB for a 200 kB answer.
    std::string numbers = "0";
    // Builds 100,000 zeros joined by commas, 199,999 characters; with the 128 brackets on each
    // side, the body is about 200 kB.
    for (int i = 1; i < 100000; ++i) numbers += ",0";
    std::string body = nestedArrays(128, numbers);
    m_server.setFault(kList, contentserver::Fault{.replaceBody = body});
    auto call = request(kList);
    waitFor(call);
    ASSERT_EQ(call->successes.size(), 1u);
    ASSERT_TRUE(fs::exists(cacheFile(kList)));
    // The copy may be at most kMaxCacheIndentGrowth times the size of the body, and must read back
    // to the same value.
    EXPECT_LE(fs::file_size(cacheFile(kList)), body.size() * LKHttpRequest::kMaxCacheIndentGrowth);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(cacheFile(kList))), call->successes[0]);

    setNetwork(Status::NotReachable);
    auto offline = request(kList);
    // Served offline from that copy, the call gets a value equal to the online answer.
    waitFor(offline);
    ASSERT_EQ(offline->successes.size(), 1u);
    EXPECT_EQ(offline->successes[0], call->successes[0]);
}

TEST_F(LKHttpRequestTest, AnswersAndCopiesPastTheirSizeCapAreRefused)
{
    // A well-formed answer just past the cap fails as too large, as a broken one would.
    std::string numbers = "[0";
    numbers.reserve(LKHttpRequest::kMaxAnswerBytes + 16);
    while (numbers.size() <= LKHttpRequest::kMaxAnswerBytes) numbers += ",0";
    numbers += "]";
    m_server.setFault(kList, contentserver::Fault{.replaceBody = numbers});
    auto call = request(kList);
    waitFor(call);
    ASSERT_EQ(call->failures.size(), 1u);
    EXPECT_EQ(call->failures[0].kind, net::HttpError::Kind::TooLarge);
    EXPECT_FALSE(fs::exists(cacheFile(kList)));

    // A cache file past the cap (left by an older program) is not read: going offline serves
    // the call again, which finds no usable copy.
    std::ofstream(cacheFile(kList)) << numbers;
    setNetwork(Status::NotReachable);
    // Going offline serves the earlier call again, since the network never answered it
    // successfully. The oversized copy is not read, so outcomes stays at the one failure and the
    // offline message appears.
    EXPECT_EQ(call->outcomes(), 1);
    EXPECT_EQ(m_presenter->events(), Strings{kNoNetwork});
}

TEST_F(LKHttpRequestTest, PostUsesAClientOfItsOwnWithDefaultSettings)
{
    testnet::TestHttpServer server;
    server.answer("/post", R"({"ok":1})", "application/json");
    auto call = std::make_shared<Call>();
    // The form field contains non-ASCII text; the test server's last request must be a POST
    // carrying that value unchanged.
    LKHttpRequest::postDataWithURL(
        server.url("/post"), {{"user", "读者"}}, [call](const nlohmann::json& value) { call->successes.push_back(value); },
        [call](const net::HttpError& error) { call->failures.push_back(error); });
    waitFor(call);
    ASSERT_EQ(call->successes.size(), 1u);
    EXPECT_EQ(call->successes[0]["ok"], 1);
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(server.lastRequest().get_param_value("user"), "读者");
}

} // namespace
