/*
 * Tests the UI driver in three ways: its script parser on its own, its whole program entry run on
 * the kit demo with script files, and single steps run against a window the test builds.
 * UiDriverProgramTest writes the script into the environment's home and points cout and cerr at
 * buffers while runDriverMain runs, then keeps what was printed in m_errors and m_progress.
 * m_busyFor and m_onLaunch let a test shape the app the driver launches. UiDriverStepsTest skips
 * the program entry: it parses text and hands each step to a UiDriver itself. Across these tests,
 * exit code 2 means the run stopped before any step ran, and 1 means a step failed.
 */
#include "RenderTestSupport.h"

#include "platform/foundation/Settings.h"
#include "platform/kit/Carousel.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/DriverMain.h"
#include "tools/ui-driver/KitDemo.h"
#include "tools/ui-driver/Script.h"
#include "tools/ui-driver/UiDriver.h"
#include "net/TestHttpServer.h"
#include "platform/net/HttpClient.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace rendertest;
using uidriver::Script;

// Each entry of words is one step, its command followed by its arguments; lines holds the line
// each step came from, counting from 1.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<std::vector<std::string>> words;
    std::vector<int> lines;
};

class ScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

// Joins each parsed step's command and arguments into one list, so a single comparison checks the
// split and the unquoting together.
TEST_P(ScriptParseTest, SplitsLinesIntoCommandsAndArguments)
{
    std::string error;
    auto script = Script::parse(GetParam().text, &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), GetParam().words.size());
    for (std::size_t i = 0; i < script->steps().size(); ++i) {
        const auto& step = script->steps()[i];
        std::vector<std::string> words{step.command};
        words.insert(words.end(), step.args.begin(), step.args.end());
        EXPECT_EQ(words, GetParam().words[i]);
        EXPECT_EQ(step.line, GetParam().lines[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseTest,
    ::testing::Values(
        ParseCase{"quotedTextKeepsBlanks", "tap \"第 3 话\"\n", {{"tap", "第 3 话"}}, {1}},
        ParseCase{"commentsAndBlankLinesAreSkipped", "# start\n\n  wait-idle 2 # settle\nexpect \"a # b\"\n",
                  {{"wait-idle", "2"}, {"expect", "a # b"}}, {3, 4}},
        ParseCase{"escapesInsideQuotes", "type \"say \\\"hi\\\" \\\\ bye\"\r\n", {{"type", "say \"hi\" \\ bye"}}, {1}},
        ParseCase{"emptyQuotedText", "type \"\"\n", {{"type", ""}}, {1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ScriptParseErrorTest, UnterminatedQuoteNamesItsLine)
{
    std::string error;
    EXPECT_FALSE(Script::parse("expect \"ok\"\ntap \"open\n", &error));
    EXPECT_EQ(error, "2: unterminated quoted text");
}

namespace {

// Removes any folder an earlier run left but does not create it, so each test proves that the
// driver makes its own output folder.
std::filesystem::path freshOutputDir()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = artifactsDir() / "driver" / test->test_suite_name() / test->name();
    std::filesystem::remove_all(dir);
    return dir;
}

// Runs the driver program's entry on the kit demo with a script written to a file.
class UiDriverProgramTest : public RenderTest {
protected:
    // The argv order is the program name, --out, --home, any extra options, and the script path
    // last. Each char* points into a string in args, which outlives the call. The launch callback
    // adds a busy check that reports busy once for each count left in m_busyFor: with 5, the sixth
    // call is the first to say idle.
    int runScript(const std::string& name, const std::string& text, std::vector<std::string> options = {})
    {
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the driver reads it.
        std::filesystem::path path = environment.home() / name;
        std::ofstream(path) << text;
        std::string out = "--out=" + outputDir().string();
        std::string home = "--home=" + environment.home().string();
        std::vector<std::string> args{"lumeko-ui-driver", out, home};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path.string());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream errors;
        std::ostringstream progress;
        auto* oldErr = std::cerr.rdbuf(errors.rdbuf());
        auto* oldOut = std::cout.rdbuf(progress.rdbuf());
        int result = uidriver::runDriverMain(static_cast<int>(argv.size()), argv.data(), [this](uidriver::UiDriver& driver) {
            driver.addBusyCheck([this] {
                if (m_busyFor <= 0) return false;
                --m_busyFor;
                return true;
            });
            auto app = uidriver::KitDemo::launch();
            if (m_onLaunch) m_onLaunch();
            return app;
        });
        std::cerr.rdbuf(oldErr);
        std::cout.rdbuf(oldOut);
        m_errors = errors.str();
        m_progress = progress.str();
        return result;
    }

    // Each test writes into a folder of its own that does not exist before it runs: the driver
    // makes it, whatever ran before.
    std::filesystem::path outputDir() const { return m_outputDir; }

    // The log the monkey writes for a seed is named monkey-SEED.uidriver in the output folder, and
    // its text parses back as a script.
    std::string readLog(std::uint64_t seed) const
    {
        std::ifstream in(m_outputDir / ("monkey-" + std::to_string(seed) + ".uidriver"));
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // This is set when the fixture is constructed, and outputDir() reads it on each call. That
    // lets a test point it somewhere else before calling runScript.
    std::filesystem::path m_outputDir = freshOutputDir();

    std::string m_errors;
    std::string m_progress;
    // How many more idle checks the app's own work stays busy for.
    int m_busyFor = 0;
    // Runs right after the app launched.
    std::function<void()> m_onLaunch;
};

} // namespace

TEST_F(UiDriverProgramTest, ScriptTapsThroughTheDemoScrollsGoesBackAndSavesScreenshots)
{
    int result = runScript("demo.txt", R"(# list, detail, back, scroll, search
wait-idle
expect "漫画列表"
expect "第 1 话"
tap "第 3 话"
wait-idle
expect "第 3 话 · 正在阅读"
expect-not "漫画列表"
screenshot detail.png
tap "收藏"
expect "已收藏"
back
wait-idle
expect "漫画列表"
drag 187 500 187 100
wait-idle
expect-not "第 1 话"
screenshot list-scrolled.png
tap "搜索"
wait-idle
tap "输入漫画名"
type "云端"
search
wait-idle
expect "搜索：云端"
network offline
rotate landscape
wait-idle
screenshot search-landscape.png
)");
    EXPECT_EQ(result, 0) << m_errors;
    // The network offline step leaves the reachability monitor forced to unreachable after the run
    // ends.
    EXPECT_EQ(net::ReachabilityMonitor::shared().forcedStatus(), net::ReachabilityStatus::NotReachable);
    // After rotate landscape, the screenshot's width and height are swapped.
    for (auto [file, width, height] : {std::tuple{"detail.png", 750, 1334}, std::tuple{"list-scrolled.png", 750, 1334},
                                       std::tuple{"search-landscape.png", 1334, 750}}) {
        auto path = outputDir() / file;
        render::SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << path;
        EXPECT_EQ(cairo_image_surface_get_width(png.get()), width) << file;
        EXPECT_EQ(cairo_image_surface_get_height(png.get()), height) << file;
    }
}

TEST_F(UiDriverProgramTest, FailedExpectationStopsTheScriptAndNamesItsLine)
{
    int result = runScript("fail.txt", "wait-idle\nexpect \"漫画列表\"\nexpect \"没有这一行\"\ntap \"第 1 话\"\n");
    EXPECT_EQ(result, 1);
    EXPECT_NE(m_errors.find("fail.txt:3: \"没有这一行\" is not on screen"), std::string::npos) << m_errors;
    EXPECT_EQ(m_errors.find("fail.txt:4"), std::string::npos) << "nothing runs after the failure";
}

TEST_F(UiDriverProgramTest, AnOutputFolderThatCannotBeMadeStopsBeforeAnyStepAndIsNamed)
{
    // A plain file stands where the output folder's parent should be, so the folder cannot be
    // made.
    auto blocker = environment.home() / "a-file";
    std::ofstream(blocker) << "not a folder";
    m_outputDir = blocker / "out";
    EXPECT_EQ(runScript("out.txt", "monkey 5 3\n"), 2);
    EXPECT_NE(m_errors.find("cannot make the output folder " + m_outputDir.string()), std::string::npos) << m_errors;
    EXPECT_EQ(m_progress.find("monkey:"), std::string::npos) << "no step runs";
}

struct FailingStepCase {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;
};

// The fixture is mixed with the parameter interface so that each case can call runScript.
class UiDriverFailingStepTest : public UiDriverProgramTest, public ::testing::WithParamInterface<FailingStepCase> {};

TEST_P(UiDriverFailingStepTest, ExitsNonZeroNamingTheLine)
{
    EXPECT_EQ(runScript("steps.txt", GetParam().script), GetParam().exitCode);
    EXPECT_NE(m_errors.find(GetParam().message), std::string::npos) << m_errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiDriverFailingStepTest,
    ::testing::Values(
        FailingStepCase{"unknownCommandBeforeAnythingRuns", "wait-idle\nfly away\n", 2, "steps.txt:2: unknown command"},
        FailingStepCase{"unterminatedQuote", "expect \"x\n", 2, "steps.txt:1: unterminated"},
        FailingStepCase{"tapOnTextNotShown", "tap \"不存在\"\n", 1, "steps.txt:1: \"不存在\" is not on screen"},
        FailingStepCase{"typingWithoutAField", "type \"abc\"\n", 1, "steps.txt:1: no field is being edited"},
        FailingStepCase{"backAtTheRoot", "back\n", 1, "steps.txt:1: there is no screen to go back from"},
        FailingStepCase{"textStillShown", "expect-not \"第 1 话\"\n", 1, "steps.txt:1: \"第 1 话\" is on screen"},
        FailingStepCase{"badNetworkWord", "network 5g\n", 1, "steps.txt:1: unknown network status"},
        FailingStepCase{"textThatNeverShows", "wait-for \"不存在\" 0.05\n", 1, "steps.txt:1: \"不存在\" did not show within"},
        FailingStepCase{"textThatDoesNotStay", "expect-still \"不存在\" 0.05\n", 1, "steps.txt:1: \"不存在\" did not stay"},
        FailingStepCase{"plainAreaIsNoPicture", "wait-idle\nexpect-picture 0 0 375 20\n", 1, "steps.txt:2: the area shows no picture"},
        FailingStepCase{"monkeyWithoutEvents", "monkey\n", 1, "steps.txt:1: needs EVENTS"},
        FailingStepCase{"monkeyWithABadSeed", "monkey 10 -1\n", 1, "steps.txt:1: SEED must be"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(UiDriverProgramTest, WaitIdleWaitsForTheAppsOwnWorkAndGivesUpAtItsBound)
{
    // Five busy answers should be used up by wait-idle, leaving m_busyFor at 0.
    m_busyFor = 5;
    EXPECT_EQ(runScript("busy.txt", "wait-idle\nexpect \"漫画列表\"\n"), 0) << m_errors;
    EXPECT_EQ(m_busyFor, 0) << "wait-idle asked until the work was done";

    // 1 << 30 busy answers cannot run out within the 0.05 second bound, so wait-idle gives up and
    // reports the line.
    m_busyFor = 1 << 30;
    EXPECT_EQ(runScript("stuck.txt", "wait-idle 0.05\n"), 1);
    EXPECT_NE(m_errors.find("stuck.txt:1: still busy"), std::string::npos) << m_errors;
}

// The request starts at launch and its answer comes 150 ms later. wait-idle must not return before
// the answer comes, so both flags are checked after the run. The lambdas capture locals by
// reference, which is sound because they only run inside runScript.
TEST_F(UiDriverProgramTest, WaitIdleWaitsForRequestsInFlight)
{
    testnet::TestHttpServer server;
    server.on("/slow", [](const httplib::Request&, httplib::Response& response) {
        // A slow server: the answer takes a while to come.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        response.set_content("{}", "application/json");
    });
    net::HttpClient client;
    bool answered = false;
    m_onLaunch = [&] {
        client.get("http://127.0.0.1:" + std::to_string(server.port()) + "/slow", {},
                   [&](const net::HttpResult&) { answered = true; }, [&](const net::HttpError&) { answered = true; });
    };
    EXPECT_EQ(runScript("request.txt", "wait-idle\n"), 0) << m_errors;
    EXPECT_TRUE(answered);
    EXPECT_EQ(net::HttpClient::pendingCountInProcess(), 0u);
}

namespace {

// Zooms the one view it is given.
struct Zoomer : ui::ScrollViewDelegate {
    std::shared_ptr<ui::View> content;
    // Hands the scroll view the one view it should scale.
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return content; }
};

// Runs script steps with the driver against a window of the test's own.
class UiDriverStepsTest : public RenderTest {
protected:
    // The window is made key and visible so that the driver's steps act on it.
    void SetUp() override
    {
        RenderTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
    }

    // Returns the parse error or the first step's failure text, and an empty string when every
    // step passes. Unlike the program entry, these messages carry no file or line prefix. Each
    // call starts a new driver with default options.
    std::string run(const std::string& text)
    {
        std::string error;
        auto script = Script::parse(text, &error);
        if (!script) return error;
        uidriver::UiDriver driver(uidriver::DriverOptions{});
        for (const auto& step : script->steps()) {
            std::string failure = driver.runStep(step);
            if (!failure.empty()) return failure;
        }
        return {};
    }

    std::shared_ptr<ui::Window> window;
};

// A window whose whole screen is a scroll view that zooms its content between 1x and 3x.
class UiDriverPinchTest : public UiDriverStepsTest {
protected:
    // The content and the content size match the window, so zoom scale 1 shows it exactly.
    void SetUp() override
    {
        UiDriverStepsTest::SetUp();
        scroll = std::make_shared<ui::ScrollView>(window->bounds());
        scroll->setContentSize({375, 667});
        scroll->setMinimumZoomScale(1.0);
        scroll->setMaximumZoomScale(3.0);
        content = std::make_shared<ui::View>(window->bounds());
        scroll->addSubview(content);
        zoomer->content = content;
        scroll->setDelegate(zoomer);
        window->addSubview(scroll);
    }

    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::View> content;
    std::shared_ptr<Zoomer> zoomer = std::make_shared<Zoomer>();
};

} // namespace

TEST_F(UiDriverPinchTest, PinchZoomsInAndOutAndRejectsBadDistances)
{
    // The fingers spread from 100 to 200 apart, doubling the zoom. The 375 by 667 content
    // therefore becomes 750 by 1334.
    EXPECT_EQ(run("pinch 187 333 100 200\n"), "");
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2.0);
    EXPECT_EQ(content->frame().size, (ui::Size{750, 1334}));

    // Closing from 300 to 50 would take a zoom of 2 down to about 0.33, so it stops at the minimum
    // of 1.
    EXPECT_EQ(run("pinch 187 333 300 50 0.5\n"), "");
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.0);

    EXPECT_EQ(run("pinch 187 333 100\n"), "needs X Y FROM TO");
    EXPECT_EQ(run("pinch 187 333 0 100\n"), "the distances must be above 0");
    EXPECT_EQ(run("pinch 187 333 a 100\n"), "the centre and distances must be numbers");
    // None of the rejected pinches changed the zoom.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.0);
}

namespace {

// Three plain pages in a carousel across the window's top.
struct Pages : kit::CarouselDataSource {
    int numberOfItemsInCarousel(kit::Carousel&) override { return 3; }
    // Reuses the view the carousel offers when there is one; otherwise it makes one the carousel's
    // size.
    std::shared_ptr<ui::View> carouselViewForItem(kit::Carousel& carousel, int, std::shared_ptr<ui::View> reusing) override
    {
        return reusing ? reusing : std::make_shared<ui::View>(carousel.bounds());
    }
};

} // namespace

TEST_F(UiDriverStepsTest, WaitIdleWaitsForACarouselToSettleOnItsPage)
{
    auto pages = std::make_shared<Pages>();
    auto carousel = std::make_shared<kit::Carousel>(ui::Rect{0, 0, 375, 200});
    carousel->setDataSource(pages);
    window->addSubview(carousel);
    // The drag moves leftwards across 150 of the carousel's 375 points. The second wait-idle must
    // last until the carousel has stopped on the next page, item 1 at offset 1.0.
    EXPECT_EQ(run("wait-idle\ndrag 300 100 150 100\nwait-idle\n"), "");
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1.0);
}

// Scripts share their openings through included files; messages name the file a step is in.
TEST_F(UiDriverProgramTest, AnIncludedFileStandsForItsStepsAndMessagesNameIt)
{
    std::ofstream(environment.home() / "opening.uidriver") << "# shared\nwait-idle\nexpect \"没有这一行\"\n";
    EXPECT_EQ(runScript("main.uidriver", "include \"opening.uidriver\"\ntap 1 1\n"), 1);
    EXPECT_NE(m_errors.find("opening.uidriver:3: \"没有这一行\" is not on screen"), std::string::npos) << m_errors;
    EXPECT_NE(m_progress.find("opening.uidriver:2: wait-idle"), std::string::npos) << m_progress;

    struct Case {
        const char* name;
        const char* script;
        const char* message;
    };
    // Each of these problems is caught before any step runs, so every case expects exit code 2. A
    // file that includes itself stops at the nesting limit.
    const std::vector<Case> cases = {
        {"a missing file", "wait-idle\ninclude \"nowhere.uidriver\"\n", "main.uidriver:2: cannot read"},
        {"no file named", "include\n", "main.uidriver:1: include needs one file"},
        {"a file that includes itself", "include \"main.uidriver\"\n", "includes nested deeper than"},
        {"an unknown step in the included file", "include \"bad.uidriver\"\n", "bad.uidriver:1: unknown command"},
    };
    // The fourth case includes this file, so it must exist before the loop.
    std::ofstream(environment.home() / "bad.uidriver") << "fly away\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runScript("main.uidriver", c.script), 2);
        EXPECT_NE(m_errors.find(c.message), std::string::npos) << m_errors;
    }
}

TEST_F(UiDriverProgramTest, WaitForRunsUntilTheTextShows)
{
    EXPECT_EQ(runScript("wait-for.txt", "wait-for \"漫画列表\" 5\n"), 0) << m_errors;
    // wait-for returns as soon as the text shows, and expect-still then checks that it stays for
    // 0.1 seconds.
    EXPECT_EQ(runScript("expect-still.txt", "wait-for \"漫画列表\" 5\nexpect-still \"漫画列表\" 0.1\n"), 0) << m_errors;
}

TEST_F(UiDriverProgramTest, TheMonkeyRepeatsItsEventsForASeedAndLogsThemAsScriptSteps)
{
    // Each monkey event is logged as one script step, so 250 events give 250 parsed steps, and
    // every kind of event listed below must turn up among them.
    ASSERT_EQ(runScript("monkey.txt", "wait-idle\nmonkey 250 7\n"), 0) << m_errors;
    EXPECT_NE(m_progress.find("monkey: seed 7, 250 events"), std::string::npos) << m_progress;
    std::string first = readLog(7);
    auto steps = Script::parse(first, nullptr);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->steps().size(), 250u);
    std::set<std::string> commands;
    for (const auto& step : steps->steps()) commands.insert(step.command);
    for (const char* kind : {"tap", "drag", "longpress", "back", "network", "rotate", "advance", "wait-idle"}) {
        EXPECT_TRUE(commands.count(kind)) << kind;
    }

    // The same seed and count must produce a log identical to the first, character for character.
    ASSERT_EQ(runScript("monkey.txt", "wait-idle\nmonkey 250 7\n"), 0) << m_errors;
    EXPECT_EQ(readLog(7), first);
    // Given by hand, the seed and the count replace the script's.
    ASSERT_EQ(runScript("monkey.txt", "wait-idle\nmonkey 250 7\n", {"--monkey-seed=8", "--monkey-events=50"}), 0) << m_errors;
    auto other = Script::parse(readLog(8), nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->steps().size(), 50u);
    // Seed 8's log must differ from the first run's log cut to the same length, so a different
    // seed gives different events.
    EXPECT_NE(readLog(8), first.substr(0, readLog(8).size()));
}

TEST_F(UiDriverProgramTest, AMonkeyThatMeetsAHangNamesItsSeedEventAndLog)
{
    // The app never goes idle, and --idle-timeout shortens how long the driver waits. The very
    // first event therefore hangs, and the message names the seed, the log, and the option that
    // reruns it.
    m_busyFor = 1 << 30;
    EXPECT_EQ(runScript("monkey-hang.txt", "monkey 20 11\n", {"--idle-timeout=0.05"}), 1);
    EXPECT_NE(m_errors.find("monkey-hang.txt:1: the monkey with seed 11 failed at event 1 "), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("monkey-11.uidriver"), std::string::npos) << m_errors;
    EXPECT_NE(m_errors.find("--monkey-seed=11"), std::string::npos) << m_errors;
    // The log ends at the event that failed.
    auto logged = Script::parse(readLog(11), nullptr);
    ASSERT_TRUE(logged);
    // The log stops at the failing event, which here is the first one.
    EXPECT_EQ(logged->steps().size(), 1u);
}
