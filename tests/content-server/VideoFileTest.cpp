/*
 * Tests the content server's video routes against one generated clip. The suite starts one shared
 * ContentServer; each test's SetUp skips when the clip's bytes cannot be made, and the tests fetch
 * game and episode video paths over HTTP through TestClient. They check that the answers are MP4
 * data, that byte ranges come back as 206 with a matching Content-Range, and that unknown or
 * malformed paths give 404. They also check that catalogue durations match the clip length ffprobe
 * measures. A separate test checks that VideoClips returns a file already in its directory
 * unchanged and gives null for clip indices out of range.
 */
#include "TestClient.h"

#include "tools/content-server/VideoClips.h"
#include "tools/content-server/VideoFileRoutes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace contentserver;

namespace {

// The clip index every fixture test plays; gameVideoOfTestClip and the episode search look for
// catalogue entries that map to it.
constexpr int kTestClip = 0;

// The length ffprobe reads from an MP4 file, or -1 when it cannot.
double probedSeconds(const std::filesystem::path& file)
{
    // The path is quoted for the shell. With csv=p=0, ffprobe prints only the duration number,
    // which fscanf below reads.
    std::string command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    // If ffprobe is not installed, nothing reaches stdout, fscanf does not return 1, and the -1
    // sentinel is returned; the duration test skips on it.
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    pclose(pipe);
    return seconds;
}

// Every test plays the same one clip, so a run makes at most that one file.
class VideoFileTest : public ::testing::Test {
protected:
    // The server lives for the whole suite in s_server and is deleted in TearDownTestSuite, so
    // every test shares its catalogue and base URL.
    static void SetUpTestSuite()
    {
        s_server = new ContentServer(Options{});
        ASSERT_TRUE(s_server->start());
    }
    static void TearDownTestSuite() { delete s_server; }

    void SetUp() override
    {
        // bytes gives null when the clip cannot be produced, for example without ffmpeg; the test
        // is then skipped rather than failed.
        if (!VideoClips(VideoClips::defaultDirectory()).bytes(kTestClip))
            GTEST_SKIP() << "ffmpeg cannot make video clips here";
    }

    static const Catalogue& catalogue() { return s_server->catalogue(); }

    // Returns the first game video whose id maps to kTestClip, or 0 when none does; the first test
    // asserts against that 0.
    static int gameVideoOfTestClip()
    {
        for (const GameVideo& video : catalogue().gameVideos()) {
            if (VideoClips::clipForGameVideo(video.id) == kTestClip)
                return video.id;
        }
        return 0;
    }

    // Built for each test from the shared server's base URL, which only exists once SetUpTestSuite
    // has run.
    TestClient m_client{s_server->baseURL()};

private:
    static ContentServer* s_server;
};

ContentServer* VideoFileTest::s_server = nullptr;

} // namespace

TEST_F(VideoFileTest, GameAndEpisodeURLsServeTheirClipAsMp4)
{
    int id = gameVideoOfTestClip();
    ASSERT_NE(id, 0);
    httplib::Result game = m_client.get(Catalogue::gameVideoPath(id));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->status, 200);
    EXPECT_EQ(game->get_header_value("Content-Type"), VideoFileRoutes::kVideoContentType);
    ASSERT_GT(game->body.size(), 1000u);
    // An MP4 file starts with a box whose 4-byte type, at offset 4, is "ftyp".
    EXPECT_EQ(game->body.substr(4, 4), "ftyp");

    // Looks for the first episode mapped to the same clip and requires byte-identical content to
    // the game video, then returns. FAIL is reached only when no episode uses the clip.
    for (const AnimeSeries& series : catalogue().animeSeries()) {
        for (const Episode& episode : series.episodes) {
            if (VideoClips::clipForEpisode(episode.id) != kTestClip)
                continue;
            httplib::Result answer = m_client.get(Catalogue::episodeVideoPath(series.id, episode.number));
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 200);
            EXPECT_EQ(answer->body, game->body);
            return;
        }
    }
    FAIL() << "no episode plays the test clip";
}

TEST_F(VideoFileTest, RangeRequestsAnswerPartialContent)
{
    std::string path = Catalogue::gameVideoPath(gameVideoOfTestClip());
    std::string whole = m_client.get(path)->body;
    struct Case {
        const char* range;
        std::size_t from;
        std::size_t length;
    };
    // Example: "bytes=1000-1999" expects bytes 1000 through 1999 (length 1000). The open-ended
    // "bytes=500-" expects everything from 500 to the end, whole.size() - 500 bytes.
    const Case cases[] = {
        {"bytes=0-99", 0, 100},
        {"bytes=1000-1999", 1000, 1000},
        {"bytes=500-", 500, whole.size() - 500},
    };
    for (const Case& c : cases) {
        httplib::Result part = m_client.client().Get(path, {{"Range", c.range}});
        ASSERT_TRUE(part) << c.range;
        EXPECT_EQ(part->status, 206) << c.range;
        EXPECT_EQ(part->body, whole.substr(c.from, c.length)) << c.range;
        // The last index is from + length - 1, so "bytes=0-99" must report "bytes 0-99/<total
        // size>".
        EXPECT_EQ(part->get_header_value("Content-Range"),
            "bytes " + std::to_string(c.from) + "-" + std::to_string(c.from + c.length - 1) + "/" + std::to_string(whole.size()))
            << c.range;
    }
}

TEST_F(VideoFileTest, UnknownVideosAnswerNotFound)
{
    // Covers id 0, an id too large for a 32-bit int, episode 0, an episode number past the series,
    // an unknown series and an unknown video kind.
    for (std::string path : {"/video/game/0.mp4", "/video/game/99999999999.mp4", "/video/anime/1/0.mp4",
                             "/video/anime/1/9999.mp4", "/video/anime/99999/1.mp4", "/video/other/1.mp4"}) {
        httplib::Result answer = m_client.get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
    }
}

TEST_F(VideoFileTest, CatalogueDurationsAreTheClipLengths)
{
    double seconds = probedSeconds(VideoClips(VideoClips::defaultDirectory()).pathOf(kTestClip));
    if (seconds < 0)
        GTEST_SKIP() << "ffprobe is missing";
    // The measured length may differ from the declared one by up to 0.2 seconds; the catalogue
    // values below must equal the declared durations exactly.
    EXPECT_NEAR(seconds, VideoClips::durationOf(kTestClip), 0.2);
    const GameVideo* video = catalogue().gameVideo(gameVideoOfTestClip());
    EXPECT_EQ(video->duration, VideoClips::durationOf(kTestClip));
    for (const AnimeSeries& series : catalogue().animeSeries()) {
        for (const Episode& episode : series.episodes)
            EXPECT_EQ(episode.duration, VideoClips::durationOf(VideoClips::clipForEpisode(episode.id)));
    }
}

TEST(VideoClipsTest, AKeptClipIsReusedInsteadOfMadeAgain)
{
    // The process id makes the directory unique, so concurrent runs do not share clip files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lumeko-clips-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    VideoClips clips(dir);
    // Writes arbitrary bytes where clip 1 would be generated; getting them back unchanged shows
    // that an existing file is read instead of remade.
    std::ofstream(clips.pathOf(1), std::ios::binary) << "kept bytes";
    std::shared_ptr<const std::string> bytes = clips.bytes(1);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "kept bytes");
    // kClipCount is one past the last valid index; it and -1 must both give null.
    EXPECT_EQ(clips.bytes(VideoClips::kClipCount), nullptr);
    EXPECT_EQ(clips.bytes(-1), nullptr);
    std::filesystem::remove_all(dir);
}
