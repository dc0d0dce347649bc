/*
 * Checks that picture paths from the catalogue are answered with JPEGs of the size each kind of
 * picture should have, that they decode completely, and that unknown picture paths give 404. One
 * ContentServer is shared by the whole suite: SetUpTestSuite creates and starts it,
 * TearDownTestSuite deletes it, and each test gets its own TestClient on it. Helpers read a JPEG's
 * declared size from its header and decode the full image, which tells a good picture from one
 * that only has a valid header. A last test compares pictures across servers built from equal and
 * different seeds.
 */
#include "TestClient.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <future>

using namespace contentserver;

namespace {

struct JpegSize {
    int width = 0;
    int height = 0;
};

// The size a JPEG declares, or nothing when the bytes are not a JPEG.
std::optional<JpegSize> jpegSize(const std::string& bytes)
{
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    int status = tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &width, &height,
        &subsampling, &colourspace);
    tjDestroy(handle);
    if (status != 0)
        return std::nullopt;
    return JpegSize{width, height};
}

// True when the whole picture decodes, not only its header.
bool decodes(const std::string& bytes, const JpegSize& size)
{
    tjhandle handle = tjInitDecompress();
    // Three bytes per pixel for TJPF_RGB, with pitch 0 meaning width times 3. For example, 800 by
    // 1200 needs 2,880,000 bytes. The size must be the one jpegSize read from the same bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size.width) * size.height * 3);
    int status = tjDecompress2(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels.data(), size.width, 0,
        size.height, TJPF_RGB, 0);
    tjDestroy(handle);
    return status == 0;
}

class ImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The server is held through a static pointer, so it outlives each test instance and
        // starts only once for the suite.
        s_server = new ContentServer();
        ASSERT_TRUE(s_server->start());
    }
    static void TearDownTestSuite() { delete s_server; }

    static ContentServer& server() { return *s_server; }
    static const Catalogue& catalogue() { return s_server->catalogue(); }

    // A page of the given height somewhere in the catalogue, as a path.
    static std::pair<std::string, PageImage> pageOfHeight(int height)
    {
        for (const Comic& comic : catalogue().comics()) {
            for (const Chapter& chapter : comic.chapters) {
                for (const PageImage& page : chapter.pages) {
                    if (page.height == height)
                        return {Catalogue::pagePath(comic.id, chapter.number, page.page), page};
                }
            }
        }
        return {};
    }

    TestClient m_client{server().baseURL()};

private:
    static ContentServer* s_server;
};

ContentServer* ImageTest::s_server = nullptr;

} // namespace

TEST_F(ImageTest, EveryKindOfPictureIsAJpegOfItsStatedSize)
{
    // The catalogue must contain at least one page 2400 high and one 1200 high for these cases.
    auto [tallPath, tallPage] = pageOfHeight(2400);
    auto [pagePath, page] = pageOfHeight(1200);
    ASSERT_FALSE(tallPath.empty());
    ASSERT_FALSE(pagePath.empty());
    const struct {
        std::string path;
        int width;
        int height;
    } cases[] = {
        {Catalogue::coverPath(1), 300, 400},
        {Catalogue::bannerPath(1), 750, 450},
        {Catalogue::categoryIconPath(1), 200, 200},
        {pagePath, 800, 1200},
        {tallPath, 800, 2400},
        {Catalogue::wallpaperPath(1), 540, 960},
        {Catalogue::wallpaperSmallPath(1), 270, 480},
        {Catalogue::wallpaperLargePath(1), 720, 1280},
        {Catalogue::headlineCoverPath(1), 400, 250},
        {Catalogue::headlinePicturePath(1), 800, 500},
        {Catalogue::articlePicturePath(1), 640, 360},
        {Catalogue::gameThumbPath(1), 320, 180},
        {Catalogue::gameLargePath(1), 640, 360},
        {Catalogue::seriesCoverPath(1), 300, 300},
        {Catalogue::episodeThumbPath(1, 1), 320, 180},
    };
    for (const auto& c : cases) {
        httplib::Result result = m_client.get(c.path);
        ASSERT_TRUE(result) << c.path;
        ASSERT_EQ(result->status, 200) << c.path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/jpeg") << c.path;
        std::optional<JpegSize> size = jpegSize(result->body);
        ASSERT_TRUE(size) << c.path;
        EXPECT_EQ(size->width, c.width) << c.path;
        EXPECT_EQ(size->height, c.height) << c.path;
        EXPECT_TRUE(decodes(result->body, *size)) << c.path;
    }
}

TEST_F(ImageTest, ImageURLsInAnswersPointAtThisServer)
{
    TestClient client(server().baseURL());
    nlohmann::json wallpapers = client.json("/api/mh/getCartoonWallpaper.php?id=1&page=0&limit=20&os=ios");
    ASSERT_FALSE(wallpapers.empty());
    // Each of the three wallpaper URLs must be absolute under the server's "/img/" path, and its
    // path part is fetched. width * 16 == height * 9 means a 9:16 portrait shape, as in 540 by
    // 960.
    for (const char* key : {"picture", "picture_x", "picture_d"}) {
        std::string url = wallpapers[0][key];
        ASSERT_EQ(url.rfind(server().baseURL() + "/img/", 0), 0u) << url;
        httplib::Result result = m_client.get(url.substr(server().baseURL().size()));
        ASSERT_TRUE(result);
        std::optional<JpegSize> size = jpegSize(result->body);
        ASSERT_TRUE(size) << key;
        EXPECT_EQ(size->width * 16, size->height * 9) << key;
    }
}

TEST_F(ImageTest, UnknownPicturesAreNotFound)
{
    // The paths are an unknown id, a wrong extension, a path with "..", and a page path that is
    // expected not to exist.
    for (const std::string& path : {std::string("/img/cover/9999.jpg"), std::string("/img/cover/1.png"), std::string("/img/../cover/1.jpg"),
             Catalogue::pagePath(1, 1, 1)}) {
        httplib::Result result = m_client.get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST_F(ImageTest, AChapterCanBeFetchedAllAtOnce)
{
    // The reader asks for a whole chapter's pages at the same time.
    const Comic& comic = catalogue().comics()[5];
    const Chapter& chapter = comic.chapters.front();
    std::vector<std::future<bool>> pages;
    for (const PageImage& page : chapter.pages) {
        // page is captured by value because the loop variable changes. comic and chapter are
        // referenced, which is fine because every future is waited on below. Each task has its own
        // client, so the requests run at the same time.
        pages.push_back(std::async(std::launch::async, [&, page] {
            TestClient client(server().baseURL());
            httplib::Result result = client.get(Catalogue::pagePath(comic.id, chapter.number, page.page));
            if (!result || result->status != 200)
                return false;
            std::optional<JpegSize> size = jpegSize(result->body);
            return size && size->width == page.width && size->height == page.height;
        }));
    }
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].get()) << "page " << i + 1;
}

TEST(ImageDeterminism, TheSameSeedDrawsTheSameBytes)
{
    // The first number in Options is the seed. Equal seeds must give identical bytes, both on
    // repeated requests and across servers, and a different seed must give different bytes.
    ContentServer first(Options{5, {}, {}});
    ContentServer again(Options{5, {}, {}});
    ContentServer other(Options{6, {}, {}});
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(other.start());
    for (const std::string& path : {Catalogue::coverPath(2), Catalogue::wallpaperPath(3)}) {
        std::string bytes = TestClient(first.baseURL()).get(path)->body;
        EXPECT_EQ(bytes, TestClient(first.baseURL()).get(path)->body) << path;
        EXPECT_EQ(bytes, TestClient(again.baseURL()).get(path)->body) << path;
        EXPECT_NE(bytes, TestClient(other.baseURL()).get(path)->body) << path;
    }
}
