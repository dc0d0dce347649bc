/*
 * Starts one ContentServer per suite and drives its HTTP endpoints through TestClient. It checks
 * that answers carry the record keys the app parses, that paged lists give out every entry once
 * and in order, and that wrongly filled URL templates are refused. Requests are built from
 * templates whose placeholders are filled with fillTemplate. Expected values come from the
 * server's own catalogue(), so each comparison is against the data actually served. Some tests
 * start their own servers to check device identifiers, port conflicts and restarts. The shared
 * server also keeps per-path request counts, which one test resets before and after use.
 */
#include "TestClient.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contentserver;
using nlohmann::json;

namespace {

// URL templates exactly as the app fills them.
const std::string kGameQuery = "?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91&pkgname=com.nordvale.playclips&imei=";
const std::string kAnimeQuery = "?&appname=%E6%9F%9A%E6%9F%9A%E6%BC%AB%E7%94%BB&pkgname=com.nordvale.toonbox&imei=";
const std::string kHomePage = "/api/mh/getCartoonHomePage.php?appname=%E9%9D%92%E9%BA%A6%E6%BC%AB%E7%94%BB&os=ios";
// The device id sent on every video request to the shared server, which is started with Options{}
// and accepts it.
const std::string kImei = "lumeko-test-device";

using Keys = std::vector<std::string>;
// Keys each record of a kind must carry. expectRecord checks only that these are present, so extra
// keys such as the optional video fields pass.
const Keys kComicKeys = {"id", "name", "icon", "author", "theme", "region", "ranking", "introduction", "state"};
const Keys kChapterKeys = {"title", "number", "order"};
const Keys kPageKeys = {"name", "title", "icon", "page", "number"};
const Keys kBannerKeys = {"id", "name", "icon", "author", "theme", "region", "ranking", "state", "cover", "style", "introduction", "type", "advert"};
const Keys kCategoryKeys = {"id", "name", "icon"};
const Keys kHeadlineKeys = {"id", "title", "createtime", "newsauthor_content", "newstype_content", "popularity", "l_picture", "cover"};
const Keys kWallpaperKeys = {"id", "title", "picture", "picture_x", "picture_d", "classify"};
const Keys kGameVideoKeys = {"id", "title", "favCount", "duration", "createTime", "size", "imgUrl", "watchCount", "url"};
const Keys kSeriesKeys = {"id", "name", "total", "favCount", "update", "picture"};
const Keys kEpisodeKeys = {"c_id", "duration", "favCount", "id", "imgUrl", "title", "url", "watchCount"};

// The app's records take a text field from a JSON string or number; anything else fails the record.
void expectRecord(const json& element, const Keys& keys, const std::string& where)
{
    // ASSERT in a void helper returns only from the helper; the calling test goes on but is
    // already marked failed.
    ASSERT_TRUE(element.is_object()) << where;
    for (const std::string& key : keys) {
        ASSERT_TRUE(element.contains(key)) << where << " lacks " << key;
        EXPECT_TRUE(element[key].is_string() || element[key].is_number()) << where << " " << key;
    }
}

// Strings come back without quotes and anything else as its JSON text, e.g. 5 gives "5", so ids
// read the same whether they are sent as strings or numbers.
std::string text(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The shared server is created and started once per suite. A failed start ends SetUpTestSuite
// early and fails the suite's tests, while the server is still deleted at teardown.
class EndpointTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new ContentServer(Options{});
        ASSERT_TRUE(s_server->start());
    }
    static void TearDownTestSuite() { delete s_server; }

    static ContentServer& server() { return *s_server; }
    static const Catalogue& catalogue() { return s_server->catalogue(); }

    // Built anew for each test from the running server's base URL. Settings changed on it, such as
    // keep-alive, last only for that test.
    TestClient m_client{server().baseURL()};

private:
    static ContentServer* s_server;
};

ContentServer* EndpointTest::s_server = nullptr;

} // namespace

TEST_F(EndpointTest, HomePageHoldsBannersSectionsAndCategories)
{
    httplib::Result result = m_client.get(kHomePage);
    ASSERT_TRUE(result);
    // The body is JSON, yet the header must read text/html exactly.
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html");
    json home = json::parse(result->body);

    ASSERT_EQ(home["carousel_figure"].size(), catalogue().banners().size());
    for (const json& banner : home["carousel_figure"]) {
        expectRecord(banner, kBannerKeys, "banner");
        // rfind(prefix, 0) == 0 tests that the cover URL starts with the server's banner image
        // path.
        EXPECT_EQ(text(banner["cover"]).rfind(server().baseURL() + "/img/banner/", 0), 0u);
    }
    struct Section {
        const char* key;
        const char* list;
        std::string title;
        std::vector<const Comic*> comics;
    };
    // Each home section must list the first kHomeSectionSize comics of its catalogue list, in the
    // same order, under the given title.
    const Section sections[] = {
        {"boutiques", "boutique", catalogue().boutiqueTitle(), catalogue().boutique()},
        {"rankings", "ranking", catalogue().rankingTitle(), catalogue().ranking(1)},
        {"news", "new", catalogue().newTitle(), catalogue().newest()},
    };
    for (const Section& section : sections) {
        const json& object = home[section.key];
        EXPECT_EQ(object["name"], section.title);
        ASSERT_EQ(object[section.list].size(), Catalogue::kHomeSectionSize) << section.key;
        for (std::size_t i = 0; i < Catalogue::kHomeSectionSize; ++i) {
            expectRecord(object[section.list][i], kComicKeys, section.key);
            // Compared against std::to_string, so here the id must be a JSON string, even though
            // expectRecord also accepts numbers.
            EXPECT_EQ(object[section.list][i]["id"], std::to_string(section.comics[i]->id));
        }
    }
    ASSERT_EQ(home["classification"].size(), catalogue().categories().size());
    for (const json& category : home["classification"])
        expectRecord(category, kCategoryKeys, "category");
}

TEST_F(EndpointTest, PagedListsHandOutTheWholeListPageByPage)
{
    // Each list, walked page by page with its own page size, must give every entry once and in
    // order, with full pages up to the last one and an empty page past the end.
    auto ids = [](const auto& items) {
        std::vector<std::string> result;
        for (const auto* item : items)
            result.push_back(std::to_string(item->id));
        return result;
    };
    std::vector<const Headline*> headlines;
    for (const Headline& headline : catalogue().headlines())
        headlines.push_back(&headline);
    std::vector<const AnimeSeries*> series;
    for (const AnimeSeries& entry : catalogue().animeSeries())
        series.push_back(&entry);
    // Keeps the category id with the longest list, starting from 1; if category 1 does not exist
    // its list is empty and any real category replaces it.
    int largestCategory = 1;
    for (const Category& category : catalogue().categories()) {
        if (catalogue().inCategory(category.id).size() > catalogue().inCategory(largestCategory).size())
            largestCategory = category.id;
    }
    struct Case {
        std::string name;
        std::string urlTemplate;
        std::size_t pageSize;
        const Keys& keys;
        std::vector<std::string> expected;
    };
    // PageNumber is the placeholder filled for each page, and each case's pageSize must match the
    // limit written in its URL.
    const Case cases[] = {
        {"boutique", "/api/mh/getBoutique.php?page=PageNumber&limit=12&os=ios", 12, kComicKeys, ids(catalogue().boutique())},
        {"ranking 1", "/api/mh/getCartoonRankingMore.php?type=1&page=PageNumber&limit=12&os=ios", 12, kComicKeys, ids(catalogue().ranking(1))},
        {"ranking 4", "/api/mh/getCartoonRankingMore.php?type=4&page=PageNumber&limit=12&os=ios", 12, kComicKeys, ids(catalogue().ranking(4))},
        {"new", "/api/mh/getCartoonNew.php?page=PageNumber&limit=12&os=ios", 12, kComicKeys, ids(catalogue().newest())},
        {"category", fillTemplate("/api/mh/getClassificationCartoon.php?id=ComicId&page=PageNumber&limit=12&os=ios", "ComicId", std::to_string(largestCategory)),
            12, kComicKeys, ids(catalogue().inCategory(largestCategory))},
        {"headlines", "/api/mh/getConsultation.php?page=PageNumber&limit=20&os=ios", 20, kHeadlineKeys, ids(headlines)},
        {"wallpapers", "/api/mh/getCartoonWallpaper.php?id=1&page=PageNumber&limit=20&os=ios", 20, kWallpaperKeys, ids(catalogue().wallpapersOfClass(1))},
        {"game ranking", "/api/mh/getGameVideoRanking.php" + kGameQuery + kImei + "&versionname=1.0.2&page=PageNumber&limit=16&type=1", 16,
            kGameVideoKeys, ids(catalogue().gameRanking(1))},
        {"anime series", "/api/mh/getVideoClassification.php" + kAnimeQuery + kImei + "&versionname=1.3.3&page=PageNumber&limit=12", 12,
            kSeriesKeys, ids(series)},
    };
    for (const Case& c : cases) {
        // Every list must be longer than one page, so the walk reaches at least a second page.
        ASSERT_GT(c.expected.size(), c.pageSize) << c.name;
        std::vector<std::string> seen;
        for (int page = 0;; ++page) {
            json answer = m_client.json(fillTemplate(c.urlTemplate, "PageNumber", std::to_string(page)));
            ASSERT_TRUE(answer.is_array()) << c.name << " page " << page;
            // Each page must hold min(remaining, pageSize) entries: e.g. 30 entries at 12 per page
            // give 12, 12, 6 and then 0, and the empty page ends the walk.
            std::size_t remaining = c.expected.size() - seen.size();
            ASSERT_EQ(answer.size(), std::min(remaining, c.pageSize)) << c.name << " page " << page;
            if (answer.empty())
                break;
            for (const json& element : answer) {
                expectRecord(element, c.keys, c.name);
                seen.push_back(text(element["id"]));
            }
        }
        // Ids must match the catalogue order exactly, which catches repeats, gaps and reordering
        // across page boundaries.
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST_F(EndpointTest, SearchMatchesNameOrAuthorWithinOnePage)
{
    const Comic& comic = catalogue().comics()[20];
    auto search = [&](const std::string& encodedKey) {
        return m_client.json("/api/mh/getSearchCartoon.php?key=" + encodedKey + "&page=0&limit=12&os=ios");
    };
    // Keys are percent-encoded with httplib's query encoder before being placed in the URL.
    auto encode = [](const std::string& raw) { return httplib::detail::encode_query_param(raw); };

    json byName = search(encode(comic.name));
    ASSERT_TRUE(byName.is_array());
    bool found = false;
    for (const json& element : byName) {
        expectRecord(element, kComicKeys, "search");
        found |= element["name"] == comic.name;
    }
    EXPECT_TRUE(found);

    json byAuthor = search(encode(comic.author));
    std::vector<const Comic*> expected = catalogue().search(comic.author);
    // Only page 0 at limit 12 is requested, so the answer must be the first min(matches, 12)
    // results of the catalogue's own search, in the same order.
    ASSERT_EQ(byAuthor.size(), std::min<std::size_t>(expected.size(), 12));
    for (std::size_t i = 0; i < byAuthor.size(); ++i)
        EXPECT_EQ(byAuthor[i]["id"], std::to_string(expected[i]->id));

    // A key that matches nothing and an empty key both yield an empty array, not an error status.
    EXPECT_EQ(search("cloud%20blade"), json::array());
    EXPECT_EQ(search(""), json::array());
}

// In each chapter record, order is the 1-based position as a string and number is the chapter's
// own number.
TEST_F(EndpointTest, DetailCarriesTheChapterListAndUnknownComicsAnEmptyObject)
{
    const Comic& comic = catalogue().comics()[4];
    json detail = m_client.json(fillTemplate("/api/mh/getCartoonInfo.php?id=CartoonId&os=ios", "CartoonId", std::to_string(comic.id)));
    expectRecord(detail, kComicKeys, "detail");
    EXPECT_EQ(detail["name"], comic.name);
    ASSERT_EQ(detail["chapter"].size(), comic.chapters.size());
    for (std::size_t i = 0; i < comic.chapters.size(); ++i) {
        expectRecord(detail["chapter"][i], kChapterKeys, "chapter");
        EXPECT_EQ(detail["chapter"][i]["order"], std::to_string(i + 1));
        EXPECT_EQ(detail["chapter"][i]["number"], std::to_string(comic.chapters[i].number));
        EXPECT_EQ(detail["chapter"][i]["title"], comic.chapters[i].title);
    }
    // An unknown comic id gives an empty JSON object rather than an error status.
    EXPECT_EQ(m_client.json("/api/mh/getCartoonInfo.php?id=9999&os=ios"), json::object());
}

TEST_F(EndpointTest, ChapterPagesComeByTheChapterNumberNotItsOrder)
{
    const Comic& comic = catalogue().comics()[2];
    const Chapter& chapter = comic.chapters.front();
    // The huge limit fetches the whole chapter as one page.
    const std::string chapterTemplate = "/api/mh/getCartoonChapter.php?number=ChapterNumber&page=0&id=ComicId&limit=1000000&os=ios";
    std::string url = fillTemplate(fillTemplate(chapterTemplate, "ComicId", std::to_string(comic.id)), "ChapterNumber", std::to_string(chapter.number));
    json pages = m_client.json(url);
    ASSERT_EQ(pages.size(), chapter.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        expectRecord(pages[i], kPageKeys, "page");
        EXPECT_EQ(pages[i]["page"], std::to_string(i + 1));
        EXPECT_EQ(pages[i]["icon"], server().baseURL() + Catalogue::pagePath(comic.id, chapter.number, static_cast<int>(i) + 1));
    }
    // The same request with the chapter's order put in place of its number must find no chapter,
    // because number never equals order.
    std::string byOrder = fillTemplate(fillTemplate(chapterTemplate, "ComicId", std::to_string(comic.id)), "ChapterNumber", std::to_string(chapter.order));
    EXPECT_EQ(m_client.json(byOrder), json::array());
    // Page 1 at limit 5 asks for pages 6 to 10; chapters have at least 10 pages, so five must come
    // back.
    std::string secondPageOfFive = fillTemplate(url, "page=0", "page=1");
    EXPECT_EQ(m_client.json(fillTemplate(secondPageOfFive, "limit=1000000", "limit=5")).size(), 5u);
}

TEST_F(EndpointTest, VideoDetailsAndEpisodesFollowTheirIds)
{
    // Takes the first video with more than 16 related videos, so its related list spans at least
    // two pages of 16.
    const GameVideo* video = nullptr;
    for (const GameVideo& candidate : catalogue().gameVideos()) {
        if (catalogue().relatedVideos(candidate.id).size() > 16) {
            video = &candidate;
            break;
        }
    }
    ASSERT_NE(video, nullptr);
    std::string infoTemplate = "/api/mh/getGameVideoInfo.php" + kGameQuery + kImei + "&versionname=1.0.2&id=GameVideoId&page=PageNumber&limit=16";
    std::vector<const GameVideo*> related = catalogue().relatedVideos(video->id);
    for (int page = 0; page < 2; ++page) {
        json info = m_client.json(fillTemplate(fillTemplate(infoTemplate, "PageNumber", std::to_string(page)), "GameVideoId", std::to_string(video->id)));
        ASSERT_TRUE(info.is_object());
        // Page 0 must be full at 16, and page 1 must hold everything after that; e.g. 21 related
        // videos give 16, then 5.
        std::size_t expected = page == 0 ? 16 : related.size() - 16;
        ASSERT_EQ(info["chapter"].size(), expected) << page;
        for (std::size_t i = 0; i < expected; ++i) {
            expectRecord(info["chapter"][i], kGameVideoKeys, "related");
            // page * 16 + i maps a row back into the whole related list; e.g. page 1, row 0 is
            // related[16].
            EXPECT_EQ(info["chapter"][i]["id"], std::to_string(related[page * 16 + i]->id));
        }
    }

    const AnimeSeries& series = catalogue().animeSeries()[3];
    // The limit placeholder is filled with the episode count, so one page holds every episode, and
    // each episode must name its series in c_id.
    std::string episodesTemplate = "/api/mh/getVideo.php" + kAnimeQuery + kImei + "&versionname=1.3.3&id=comicVideoId&page=0&limit=total";
    json episodes = m_client.json(fillTemplate(fillTemplate(episodesTemplate, "comicVideoId", std::to_string(series.id)), "total", std::to_string(series.episodes.size())));
    ASSERT_EQ(episodes.size(), series.episodes.size());
    for (const json& episode : episodes) {
        expectRecord(episode, kEpisodeKeys, "episode");
        EXPECT_EQ(episode["c_id"], std::to_string(series.id));
    }
}

// The rankings the app shows (the home page's and the bookshelf's) list their rows with each
// comic's popularity, so they run from the most popular down.
TEST_F(EndpointTest, RankingsTheAppShowsRunFromTheMostPopularDown)
{
    // A limit of 1000 returns the whole ranking in one page. Ranking values are parsed with stol,
    // so a value that is not numeric throws and fails the test.
    for (const char* type : {"1", "4"}) {
        SCOPED_TRACE(type);
        json ranking = m_client.json(std::string("/api/mh/getCartoonRankingMore.php?type=") + type +
                                     "&page=0&limit=1000&os=ios");
        ASSERT_EQ(ranking.size(), catalogue().comics().size());
        for (std::size_t i = 1; i < ranking.size(); ++i) {
            // Each row's popularity must be no lower than the next row's; equal values are
            // allowed.
            EXPECT_GE(std::stol(ranking[i - 1]["ranking"].get<std::string>()),
                      std::stol(ranking[i]["ranking"].get<std::string>()))
                << "row " << i;
        }
    }
}

// Both counts must lie strictly between zero and the list size, so the first 100 ranked videos
// include records with and without each optional key.
TEST_F(EndpointTest, OptionalVideoKeysAreSometimesLeftOut)
{
    // The app's game-video record must cope with both forms, so the demo data carries both.
    json ranking = m_client.json("/api/mh/getGameVideoRanking.php" + kGameQuery + kImei + "&versionname=1.0.2&page=0&limit=100&type=1");
    int withBigImage = 0, withClassification = 0;
    for (const json& video : ranking) {
        withBigImage += video.contains("bigImgUrl");
        withClassification += video.contains("classification");
    }
    EXPECT_GT(withBigImage, 0);
    EXPECT_LT(withBigImage, static_cast<int>(ranking.size()));
    EXPECT_GT(withClassification, 0);
    EXPECT_LT(withClassification, static_cast<int>(ranking.size()));
}

// Each 400 case breaks one rule: a placeholder left unfilled, a missing appname, os, page, limit,
// type, key or imei, a wrong os, a negative page, an unexpected versionname, or the other app's
// query. Only an unknown path gives 404.
TEST_F(EndpointTest, WronglyFilledTemplatesAreRefused)
{
    const std::string game = "/api/mh/getGameVideoRanking.php" + kGameQuery;
    const struct {
        std::string target;
        int status;
    } cases[] = {
        {"/api/mh/getCartoonHomePage.php?os=ios", 400},
        {"/api/mh/getCartoonHomePage.php?appname=%E9%9D%92%E9%BA%A6%E6%BC%AB%E7%94%BB&os=android", 400},
        {"/api/mh/getBoutique.php?page=PageNumber&limit=12&os=ios", 400},
        {"/api/mh/getBoutique.php?page=-1&limit=12&os=ios", 400},
        {"/api/mh/getBoutique.php?page=0&os=ios", 400},
        {"/api/mh/getCartoonRankingMore.php?page=0&limit=12&os=ios", 400},
        {"/api/mh/getClassificationCartoon.php?id=ComicId&page=0&limit=12&os=ios", 400},
        {"/api/mh/getSearchCartoon.php?page=0&limit=12&os=ios", 400},
        {"/api/mh/getCartoonInfo.php?id=CartoonId&os=ios", 400},
        {"/api/mh/getCartoonChapter.php?number=ChapterNumber&page=0&id=1&limit=1000000&os=ios", 400},
        {"/api/mh/getConsultation.php?page=0&limit=20", 400},
        {game + kImei + "&versionname=1.0.3&page=0&limit=16&type=1", 400},
        {"/api/mh/getGameVideoRanking.php?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91&pkgname=com.nordvale.playclips&versionname=1.0.2&page=0&limit=16&type=1", 400},
        {"/api/mh/getVideoClassification.php" + kGameQuery + kImei + "&versionname=1.3.3&page=0&limit=12", 400},
        {"/api/mh/getVideo.php" + kAnimeQuery + kImei + "&versionname=1.3.3&id=comicVideoId&page=0&limit=total", 400},
        {"/api/mh/getNothing.php", 404},
    };
    for (const auto& c : cases) {
        httplib::Result result = m_client.get(c.target);
        ASSERT_TRUE(result) << c.target;
        EXPECT_EQ(result->status, c.status) << c.target;
    }
    // Unknown entries are not errors: the lists are simply empty.
    EXPECT_EQ(m_client.json("/api/mh/getCartoonRankingMore.php?type=9&page=0&limit=12&os=ios"), json::array());
    EXPECT_EQ(m_client.json("/api/mh/getClassificationCartoon.php?id=999&page=0&limit=12&os=ios"), json::array());
    EXPECT_EQ(m_client.json("/api/mh/getBoutique.php?page=999999999999&limit=1000000&os=ios"), json::array());
}

TEST(DeviceIdTest, VideoEndpointsTellTheListAndInfoIdentifiersApart)
{
    // As the statuses below show, the list endpoints accept only the second id and the info
    // endpoint only the third; any other id, including an empty one, gets 403.
    ContentServer server(Options{1, "list-device", "info-device"});
    ASSERT_TRUE(server.start());
    TestClient client(server.baseURL());
    auto status = [&](const std::string& target) {
        httplib::Result result = client.get(target);
        // -1 marks a request that got no response, keeping connection failures apart from real
        // HTTP statuses.
        return result ? result->status : -1;
    };
    std::string ranking = "/api/mh/getGameVideoRanking.php" + kGameQuery + "IMEI&versionname=1.0.2&page=0&limit=16&type=1";
    std::string info = "/api/mh/getGameVideoInfo.php" + kGameQuery + "IMEI&versionname=1.0.2&id=1&page=0&limit=16";
    std::string series = "/api/mh/getVideoClassification.php" + kAnimeQuery + "IMEI&versionname=1.3.3&page=0&limit=12";
    EXPECT_EQ(status(fillTemplate(ranking, "IMEI", "list-device")), 200);
    EXPECT_EQ(status(fillTemplate(ranking, "IMEI", "info-device")), 403);
    EXPECT_EQ(status(fillTemplate(info, "IMEI", "info-device")), 200);
    EXPECT_EQ(status(fillTemplate(info, "IMEI", "list-device")), 403);
    EXPECT_EQ(status(fillTemplate(series, "IMEI", "list-device")), 200);
    EXPECT_EQ(status(fillTemplate(series, "IMEI", "")), 403);
}

TEST_F(EndpointTest, ArticlePagesLiveOnTheArticleHostOnly)
{
    const Headline& headline = catalogue().headlines()[3];
    // Articles are served from a separate host given by articleHost(). An unknown article id there
    // gives 404, and so does the article path asked of the main server.
    TestClient articles(server().articleHost());
    httplib::Result result = articles.get(fillTemplate("/index.php/Index/zxdetail1/id/newsId.html", "newsId", std::to_string(headline.id)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(result->body.find("<title>"), std::string::npos);
    EXPECT_NE(result->body.find(headline.paragraphs.front()), std::string::npos);
    // The article's picture must point at the main server's base URL, not at the article host.
    EXPECT_NE(result->body.find("<img src=\"" + server().baseURL() + Catalogue::articlePicturePath(headline.id) + "\""), std::string::npos);

    EXPECT_EQ(articles.get("/index.php/Index/zxdetail1/id/999999.html")->status, 404);
    EXPECT_EQ(m_client.get(Catalogue::articlePath(headline.id))->status, 404);
}

TEST_F(EndpointTest, VideoURLsNameTheServedVideoFiles)
{
    json ranking = m_client.json("/api/mh/getGameVideoRanking.php" + kGameQuery + kImei + "&versionname=1.0.2&page=0&limit=1&type=1");
    std::string url = ranking[0]["url"];
    // The video url must be the main server's base URL followed by gameVideoPath for that id, so
    // the file is fetched from the same server.
    EXPECT_EQ(url, server().baseURL() + Catalogue::gameVideoPath(std::stoi(text(ranking[0]["id"]))));
}

TEST_F(EndpointTest, CountsAndTargetsAreKeptPerPath)
{
    // Resetting first keeps requests made by earlier tests out of the counts.
    server().resetCounts();
    const std::string path = "/api/mh/getCartoonNew.php";
    m_client.get(path + "?page=0&limit=12&os=ios");
    m_client.get(path + "?page=1&limit=12&os=ios");
    // Sent with no query; requests are counted whatever the answer.
    m_client.get(path);
    EXPECT_EQ(server().requestCount(path), 3);
    // Counts key on the path without its query, and lastTarget holds the full target of the latest
    // request, here the bare path. A path never requested reads 0 and an empty string.
    EXPECT_EQ(server().lastTarget(path), path);
    EXPECT_EQ(server().requestCount("/api/mh/getBoutique.php"), 0);
    EXPECT_EQ(server().lastTarget("/api/mh/getBoutique.php"), "");
    server().resetCounts();
    EXPECT_EQ(server().requestCount(path), 0);
}

// Whatever encodings the client accepts, answers go out as they are, and the connection stays
// open for the next request.
TEST_F(EndpointTest, AnswersComeUncompressedOverAKeptAliveConnection)
{
    const Comic& comic = catalogue().comics().front();
    const std::vector<std::string> targets = {kHomePage, "/api/mh/getBoutique.php?page=0&limit=12&os=ios",
                                              Catalogue::pagePath(comic.id, comic.chapters.front().number, 1)};
    // Both settings apply only to this test's own client.
    m_client.client().set_keep_alive(true);
    m_client.client().set_default_headers({{"Accept-Encoding", "br, gzip, deflate"}});
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        httplib::Result result = m_client.get(target);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_FALSE(result->has_header("Content-Encoding"));
        // Content-Length must equal the length of the body received, which holds only when the
        // body was sent uncompressed and in one piece.
        EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(result->body.size()));
        EXPECT_NE(result->get_header_value("Connection"), "close");
    }
    // A last request on the same connection must still parse as an object. Passing false to parse
    // returns a discarded value instead of throwing, so a bad body fails the check rather than the
    // test run.
    EXPECT_TRUE(nlohmann::json::parse(m_client.get(kHomePage)->body, nullptr, false).is_object());
}

TEST(ContentServerStart, APortInUseIsReportedAndTheServerCanRestart)
{
    ContentServer first;
    ASSERT_TRUE(first.start());
    ContentServer second;
    // The second server must fail to start on the first server's main port. The next call passes 0
    // for the main port, so the only clash left is the article port.
    EXPECT_FALSE(second.start(first.port()));
    EXPECT_FALSE(second.start(0, first.articlePort()));

    first.stop();
    // After stop() the same server must start again, answer the home page and report a loopback
    // base URL built from its current port.
    ASSERT_TRUE(first.start());
    TestClient client(first.baseURL());
    EXPECT_TRUE(client.json(kHomePage).is_object());
    EXPECT_EQ(first.baseURL(), "http://127.0.0.1:" + std::to_string(first.port()));
}
