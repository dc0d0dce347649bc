/*
 * Exercises the fault injection of an in-process ContentServer: setFault attaches a Fault to a
 * path or a path prefix, and the tests check that only what the fault names changes in the answer.
 * The fixture starts the server, records the unfaulted body of the listing at kPath as
 * m_normalBody, and keeps one TestClient for its requests. The tests cover status, header and body
 * faults, request counting, redirects, dropped and stalled connections, delays and throttled
 * bodies, oversized or malformed JSON and pictures, hostile article pages and URL rewriting. The
 * parsing of fault arguments from text by FaultArgument is tested too.
 */
#include "TestClient.h"

#include "tools/content-server/FaultArgument.h"
#include "tools/content-server/FaultyPictures.h"
#include "tools/content-server/HostileArticle.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <utf8proc.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>

using namespace contentserver;
using nlohmann::json;

namespace {

// Faults are keyed on the path alone. The target adds a query string, so a fault must apply to
// requests that carry one.
const std::string kPath = "/api/mh/getCartoonNew.php";
const std::string kTarget = kPath + "?page=0&limit=12&os=ios";

// What the app's HTTP client does before parsing: drop every Cc and Cf character.
std::string withoutControlCharacters(const std::string& text)
{
    std::string result;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t codepoint = 0;
        // utf8proc_iterate gives the byte length of the next code point, or a negative error code.
        utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &codepoint);
        if (length <= 0)
            return {};
        utf8proc_category_t category = utf8proc_category(codepoint);
        if (category != UTF8PROC_CATEGORY_CC && category != UTF8PROC_CATEGORY_CF)
            result.append(text, static_cast<std::size_t>(at), static_cast<std::size_t>(length));
        at += length;
    }
    return result;
}

class FaultTest : public ::testing::Test {
protected:
    // The set-up request is itself counted by the server. This is why tests call resetCounts or
    // expect one extra request on kPath.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.start());
        m_client = std::make_unique<TestClient>(m_server.baseURL());
        httplib::Result normal = client().get(kTarget);
        ASSERT_TRUE(normal);
        m_normalBody = normal->body;
        ASSERT_TRUE(json::accept(m_normalBody));
    }

    TestClient& client() { return *m_client; }

    // The body of an answer that must arrive: a request that got none fails the test here rather
    // than being read through an empty result.
    std::string bodyOf(const std::string& target)
    {
        httplib::Result result = client().get(target);
        // EXPECT rather than ASSERT, so the caller carries on with an empty body and the test
        // still fails.
        EXPECT_TRUE(result) << target << " got no answer";
        return result ? result->body : std::string();
    }

    ContentServer m_server;
    std::unique_ptr<TestClient> m_client;
    std::string m_normalBody;
};

} // namespace

TEST_F(FaultTest, StatusContentTypeAndBodyFaultsChangeOnlyTheirPart)
{
    // Each case gives the fault, the expected status and Content-Type, and a predicate on the
    // body.
    struct Case {
        const char* name;
        Fault fault;
        int status;
        std::string contentType;
        std::function<bool(const std::string&)> bodyCheck;
    };
    auto normal = [this](const std::string& body) { return body == m_normalBody; };
    // A broken body must be non-empty and rejected by the JSON parser. Empty bodies have their own
    // case.
    auto brokenJson = [](const std::string& body) { return !body.empty() && !json::accept(body); };
    const Case cases[] = {
        {"status", Fault{.status = 500}, 500, "text/html", normal},
        {"content type", Fault{.contentType = "application/json"}, 200, "application/json", normal},
        {"truncated", Fault{.body = Fault::Body::Truncated}, 200, "text/html",
            [&](const std::string& body) { return brokenJson(body) && m_normalBody.rfind(body, 0) == 0; }},
        {"not json", Fault{.body = Fault::Body::NotJson}, 200, "text/html", brokenJson},
        {"empty", Fault{.body = Fault::Body::Empty}, 200, "text/html", [](const std::string& body) { return body.empty(); }},
        {"blank", Fault{.body = Fault::Body::Blank}, 200, "text/html", [](const std::string& body) { return body == " "; }},
        {"replaced", Fault{.status = 201, .replaceBody = "[{\"id\":7}]"}, 201, "text/html",
            [](const std::string& body) { return body == "[{\"id\":7}]"; }},
    };
    for (const Case& c : cases) {
        // Each case expects defaults for the fields it does not set, so this relies on setFault
        // replacing the previous case's fault on kPath.
        m_server.setFault(kPath, c.fault);
        httplib::Result result = client().get(kTarget);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType) << c.name;
        // Exactly one Content-Type header is expected, so a content-type fault must replace the
        // header rather than add a second one.
        EXPECT_EQ(result->get_header_value_count("Content-Type"), 1u) << c.name;
        EXPECT_TRUE(c.bodyCheck(result->body)) << c.name << ": " << result->body.substr(0, 80);
    }
    m_server.clearFaults();
    EXPECT_EQ(bodyOf(kTarget), m_normalBody);
}

TEST_F(FaultTest, ControlCharactersBreakStrictParsingButStripToTheNormalAnswer)
{
    // The body must fail strict parsing and contain a NUL, a newline and a zero-width space. It
    // must still reduce to exactly the normal body once Cc and Cf characters are removed.
    m_server.setFault(kPath, Fault{.controlCharacters = true});
    std::string body = bodyOf(kTarget);
    EXPECT_FALSE(json::accept(body));
    EXPECT_NE(body.find('\0'), std::string::npos);
    EXPECT_NE(body.find('\n'), std::string::npos);
    EXPECT_NE(body.find("\u200b"), std::string::npos);
    EXPECT_EQ(withoutControlCharacters(body), m_normalBody);
}

TEST_F(FaultTest, AFaultStaysOnItsPathAndEveryRequestIsCounted)
{
    // Discards the set-up request, so the count covers only this test. The boutique request is
    // counted under its own path, leaving 1 under kPath.
    m_server.resetCounts();
    m_server.setFault(kPath, Fault{.status = 503});
    EXPECT_EQ(client().get(kTarget)->status, 503);
    EXPECT_EQ(client().get("/api/mh/getBoutique.php?page=0&limit=12&os=ios")->status, 200);
    EXPECT_EQ(m_server.requestCount(kPath), 1);

    // Faults work on pictures too: a cut JPEG no longer decodes.
    const std::string cover = Catalogue::coverPath(1);
    std::string whole = bodyOf(cover);
    m_server.setFault(cover, Fault{.body = Fault::Body::Truncated});
    httplib::Result cut = client().get(cover);
    EXPECT_EQ(cut->get_header_value("Content-Type"), "image/jpeg");
    // Truncation keeps half the bytes, rounded down. For example, a 1001-byte cover would be cut
    // to 500 bytes.
    EXPECT_EQ(cut->body.size(), whole.size() / 2);
    // Two requests on the cover path: the whole picture and the cut one.
    EXPECT_EQ(m_server.requestCount(cover), 2);
}

TEST_F(FaultTest, RedirectsPointAtThisServerOrTheGivenURL)
{
    const std::string boutique = "/api/mh/getBoutique.php?page=0&limit=12&os=ios";
    m_server.setFault(kPath, Fault{.redirectTo = boutique});
    httplib::Result redirect = client().get(kTarget);
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 302);
    // A redirect target beginning with a slash is made absolute with this server's base URL. The
    // full URL set further down is passed on unchanged.
    EXPECT_EQ(redirect->get_header_value("Location"), m_server.baseURL() + boutique);

    // This client is expected to follow the redirect and end at the boutique answer.
    TestClient following(m_server.baseURL(), true);
    httplib::Result followed = following.get(kTarget);
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, bodyOf(boutique));

    m_server.setFault(kPath, Fault{.redirectTo = m_server.articleHost() + "/x"});
    EXPECT_EQ(client().get(kTarget)->get_header_value("Location"), m_server.articleHost() + "/x");
}

TEST_F(FaultTest, ADroppedConnectionGivesNoAnswerAndTheServerCarriesOn)
{
    m_server.setFault(kPath, Fault{.dropConnection = true});
    httplib::Result dropped = client().get(kTarget);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(m_server.requestCount(kPath), 2); // the set-up request and the dropped one
    m_server.clearFaults();
    httplib::Result after = client().get(kTarget);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->body, m_normalBody);
}

TEST_F(FaultTest, ADelayHoldsTheAnswerBackButNotTheServersStop)
{
    // A delay of 0.3 seconds must still deliver the normal body, and no sooner than 300 ms.
    m_server.setFault(kPath, Fault{.delaySeconds = 0.3});
    auto start = std::chrono::steady_clock::now();
    httplib::Result delayed = client().get(kTarget);
    ASSERT_TRUE(delayed);
    EXPECT_EQ(delayed->body, m_normalBody);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    // A client still waiting on a long delay must not keep the server from stopping.
    m_server.setFault(kPath, Fault{.delaySeconds = 60});
    // Reset so the loop below can see when the delayed request has reached the server.
    m_server.resetCounts();
    auto waiting = std::async(std::launch::async, [this] { return TestClient(m_server.baseURL()).get(kTarget); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits, for up to 5 seconds, until the server has counted the request, so stop is called
    // while that request is being held in its 60-second delay.
    while (m_server.requestCount(kPath) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(m_server.requestCount(kPath), 1);
    start = std::chrono::steady_clock::now();
    m_server.stop();
    // stop must return in well under the delay, and the waiting client's future must then finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST_F(FaultTest, BodiesAClientMustNotChokeOnReplaceTheAnswer)
{
    // Gives the size in the JPEG header, or 0 by 0 when the header does not parse.
    auto jpegSize = [](const std::string& body) {
        tjhandle handle = tjInitDecompress();
        int width = 0, height = 0, subsampling = 0, colorspace = 0;
        int failed = tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(body.data()),
            static_cast<unsigned long>(body.size()), &width, &height, &subsampling, &colorspace);
        tjDestroy(handle);
        return failed ? std::pair{0, 0} : std::pair{width, height};
    };
    // Reads four bytes as a big-endian number. In a PNG, offsets 16 and 20 hold the IHDR width and
    // height, after the 8-byte signature and the chunk's 4-byte length and 4-byte type.
    auto bigEndian = [](const std::string& body, std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(body.at(at + i));
        return value;
    };

    m_server.setFault(kPath, Fault{.nestedDepth = 100'000});
    std::string nested = bodyOf(kTarget);
    // A depth of 100000 gives exactly 100000 opening brackets followed by as many closing ones.
    EXPECT_EQ(nested, std::string(100'000, '[') + std::string(100'000, ']'));

    // hugeJsonBytes is a size in bytes. The body must reach it, stay under one more MiB and remain
    // valid JSON.
    m_server.setFault(kPath, Fault{.hugeJsonBytes = 20 * 1024 * 1024});
    std::string huge = bodyOf(kTarget);
    EXPECT_GE(huge.size(), 20u * 1024 * 1024);
    EXPECT_LT(huge.size(), 21u * 1024 * 1024);
    EXPECT_TRUE(json::accept(huge));

    const std::string cover = Catalogue::coverPath(1);
    m_server.setFault(cover, Fault{.picture = Fault::Picture::Huge});
    httplib::Result big = client().get(cover);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->get_header_value("Content-Type"), "image/jpeg");
    // The header declares 7000 by 7000 pixels, yet the file must stay under 4 MiB.
    EXPECT_EQ(jpegSize(big->body), (std::pair{7000, 7000}));
    EXPECT_LT(big->body.size(), 4u * 1024 * 1024) << "huge in pixels, not in bytes";

    m_server.setFault(cover, Fault{.picture = Fault::Picture::Bomb});
    std::string bomb = bodyOf(cover);
    // A PNG under 1 KiB whose header declares 60000 by 60000 pixels.
    EXPECT_EQ(bomb.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_LT(bomb.size(), 1024u);
    EXPECT_EQ(bigEndian(bomb, 16), 60000u);
    EXPECT_EQ(bigEndian(bomb, 20), 60000u);

    m_server.setFault(cover, Fault{.picture = Fault::Picture::Garbage});
    std::string garbage = bodyOf(cover);
    // The body starts like a JPEG, but its header must fail to parse.
    EXPECT_EQ(garbage.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(jpegSize(garbage), (std::pair{0, 0}));

    m_server.setFault(cover, Fault{.picture = Fault::Picture::PhotoPng});
    std::string photo = bodyOf(cover);
    EXPECT_EQ(photo.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // A 2800 by 2800 PNG that must weigh over 4 MiB.
    EXPECT_EQ(bigEndian(photo, 16), 2800u);
    EXPECT_EQ(bigEndian(photo, 20), 2800u);
    EXPECT_GT(photo.size(), 4u * 1024 * 1024) << "as large in bytes as a photo";
}

TEST_F(FaultTest, AStallNeverAnswersHoldsNoOtherPathAndEndsWithTheServer)
{
    // A stalled request is accepted and counted but never answered.
    m_server.setFault(kPath, Fault{.stall = true});
    m_server.resetCounts();
    TestClient impatient(m_server.baseURL());
    // Read timeout of 0 seconds and 200000 microseconds, that is 200 ms.
    impatient.client().set_read_timeout(0, 200'000);
    EXPECT_FALSE(impatient.get(kTarget)) << "no answer within the client's patience";
    EXPECT_EQ(m_server.requestCount(kPath), 1);

    auto waiting = std::async(std::launch::async, [this] { return TestClient(m_server.baseURL()).get(kTarget); });
    // Another path is still answered while the stalled request is held.
    EXPECT_EQ(client().get("/api/mh/getBoutique.php?page=0&limit=12&os=ios")->status, 200);
    auto start = std::chrono::steady_clock::now();
    m_server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Stopping the server ends the stalled request without a response.
    EXPECT_FALSE(waiting.get()) << "a stall ends without an answer";
}

TEST_F(FaultTest, ASlowBodyArrivesWholeAtItsRate)
{
    const std::string body(300, 'x');
    // 300 bytes at 1000 bytes per second take about 0.3 seconds. The check allows down to 250 ms,
    // and Content-Length still gives the full 300.
    m_server.setFault(kPath, Fault{.replaceBody = body, .bytesPerSecond = 1000});
    auto start = std::chrono::steady_clock::now();
    httplib::Result slow = client().get(kTarget);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, body);
    EXPECT_EQ(slow->get_header_value("Content-Type"), "text/html");
    EXPECT_EQ(slow->get_header_value("Content-Length"), "300");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST(FaultArgumentTest, CommandLineFaultsReadAsTheirFieldsAndNonsenseIsRefused)
{
    // Text reads as "path=fault", and parse returns the path and Fault as a pair, or nothing.
    auto stall = FaultArgument::parse("/api/mh/getCartoonInfo.php=stall");
    ASSERT_TRUE(stall);
    EXPECT_EQ(stall->first, "/api/mh/getCartoonInfo.php");
    EXPECT_TRUE(stall->second.stall);

    // Several comma-separated items can be set at once. Some take a value after a colon.
    auto several = FaultArgument::parse("/img/*=status:500,truncated,slow-body:64,delay:0.5");
    ASSERT_TRUE(several);
    EXPECT_EQ(several->first, "/img/*");
    EXPECT_EQ(several->second.status, 500);
    EXPECT_EQ(several->second.body, Fault::Body::Truncated);
    EXPECT_DOUBLE_EQ(several->second.bytesPerSecond, 64);
    EXPECT_DOUBLE_EQ(several->second.delaySeconds, 0.5);

    EXPECT_EQ(FaultArgument::parse("/a=nested:20000")->second.nestedDepth, 20000);
    // The huge-json value is in MiB, so 2 gives 2 * 1024 * 1024 bytes.
    EXPECT_EQ(FaultArgument::parse("/a=huge-json:2")->second.hugeJsonBytes, 2u * 1024 * 1024);
    EXPECT_EQ(FaultArgument::parse("/a=bomb-image")->second.picture, Fault::Picture::Bomb);
    // Only the first colon separates the name, so a URL value keeps its own colons.
    EXPECT_EQ(FaultArgument::parse("/a=url:file:///dev/zero")->second.url, "file:///dev/zero");

    // Refused, in order: empty text, no '=', a path without a leading slash, an empty fault list,
    // a value on stall, a missing or non-numeric status, a negative depth, an unknown name, a
    // trailing comma and a url without a value.
    for (const char* nonsense : {"", "/a", "a=stall", "/a=", "/a=stall:1", "/a=status", "/a=status:x",
             "/a=nested:-1", "/a=sleep", "/a=stall,", "/a=url"}) {
        EXPECT_FALSE(FaultArgument::parse(nonsense)) << nonsense;
    }
}

TEST_F(FaultTest, APrefixFaultCoversEveryPathItBeginsUnlessThePathHasItsOwn)
{
    // The prefix fault covers both covers, but the exact path's own fault wins for cover 2. A path
    // outside the prefix is unaffected.
    m_server.setFault("/img/*", Fault{.status = 500});
    m_server.setFault(Catalogue::coverPath(2), Fault{.status = 404});
    EXPECT_EQ(client().get(Catalogue::coverPath(1))->status, 500);
    EXPECT_EQ(client().get(Catalogue::coverPath(2))->status, 404);
    EXPECT_EQ(client().get(kTarget)->status, 200);
}

TEST_F(FaultTest, HostileArticlesAreWhatTheyClaimAndTheirPicturesAreServed)
{
    const std::string article = Catalogue::articlePath(1);
    TestClient articles(m_server.articleHost());
    // Counts occurrences, stepping one character past each match.
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    };
    // Each case gives the fault text, the fragment to count in the page and the count expected.
    const std::vector<std::tuple<std::string, std::string, std::size_t>> cases{
        {"nested-tables:20", "<table>", 20},
        {"nested-divs:5000", "<div>", 5000},
        {"many-pictures:300", "<img ", 300},
        {"huge-pictures:60", "/huge/", 60},
    };
    for (const auto& [kind, part, expected] : cases) {
        auto fault = FaultArgument::parse(article + "=" + kind);
        ASSERT_TRUE(fault) << kind;
        m_server.setFault(fault->first, fault->second);
        auto page = articles.get(article);
        ASSERT_TRUE(page) << kind;
        EXPECT_EQ(page->status, 200) << kind;
        EXPECT_EQ(count(page->body, part), expected) << kind;
    }
    // huge-text:3 must give a page of at least 3 MiB and under 4 MiB.
    m_server.setFault(article, FaultArgument::parse(article + "=huge-text:3")->second);
    std::size_t size = articles.get(article)->body.size();
    EXPECT_GE(size, 3u * 1024 * 1024);
    EXPECT_LT(size, 4u * 1024 * 1024) << "within the page size the web view takes";

    auto huge = articles.get(std::string(HostileArticle::kPicturesPath) + "huge/59.jpg");
    auto small = articles.get(std::string(HostileArticle::kPicturesPath) + "small/299.jpg");
    ASSERT_TRUE(huge && small);
    // The pictures served under the hostile-article path must be the same bytes as FaultyPictures
    // gives.
    EXPECT_EQ(huge->body, FaultyPictures::huge());
    EXPECT_EQ(small->body, FaultyPictures::small());
    EXPECT_EQ(small->get_header_value("Content-Type"), "image/jpeg");
}

TEST_F(FaultTest, AURLFaultPointsEveryURLMemberElsewhereAndLeavesTheRest)
{
    const std::string path = "/api/mh/getGameVideoRanking.php";
    const std::string target = path + "?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91"
                                      "&pkgname=com.nordvale.playclips&imei=lumeko-test-device&versionname=1.0.2"
                                      "&page=0&limit=10&type=1";
    json normal = json::parse(bodyOf(target));
    // The url fault is expected to replace the value of every "url" member and leave everything
    // else as it was.
    m_server.setFault(path, Fault{.url = "av://lavfi:testsrc"});
    json pointed = json::parse(bodyOf(target));
    // The normal answer with its records' URLs pointed by hand is the answer given.
    int urls = 0;
    // Walks objects and arrays recursively. The value of each "url" member of an object is
    // replaced and counted without looking inside it, and every other member or element is walked.
    std::function<void(json&)> point = [&](json& value) {
        if (!value.is_structured()) return;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (value.is_object() && it.key() == "url") {
                *it = "av://lavfi:testsrc";
                ++urls;
            } else {
                point(*it);
            }
        }
    };
    point(normal);
    EXPECT_EQ(pointed, normal);
    // At least one URL must have been replaced, or the comparison above would prove nothing.
    EXPECT_GT(urls, 0) << "the ranking's records carry their URLs";
}
