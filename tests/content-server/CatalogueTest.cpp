/*
 * Checks that the catalogue generated from a seed is reproducible and has the shapes clients rely
 * on: unique comic names, chapter numbering, list sizes, search, related videos and image keys.
 * The helper everything() runs a whole catalogue through the JsonShapes serialisers into one
 * string, so two catalogues can be compared in a single equality check. The fixture builds one
 * catalogue from seed 1 per suite and shares it across its tests, which only read it. The TEST
 * cases that need another seed or a featured comic generate their own catalogues.
 */
#include "tools/content-server/CatalogueGenerator.h"
#include "tools/content-server/JsonShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace contentserver;

namespace {

// Passed to every serialiser only so the URLs inside records are filled the same way on both sides
// of a comparison; no request is ever sent to it.
const std::string kBase = "http://127.0.0.1:1";

// Everything a client can learn about a catalogue, as one JSON document.
std::string everything(const Catalogue& catalogue)
{
    // Starts from the home-page document so banners, sections and categories are compared too;
    // every other collection is appended under its own key.
    JsonShapes::Json all = JsonShapes::homePage(catalogue, kBase);
    // Page sizes only: the page records hold nothing else that the generator chose.
    std::string pageHeights;
    // Each comic adds its detail record, which holds its names, texts and chapter list. Heights
    // join into one string, e.g. pages of 1200 and 2400 give "1200,2400,".
    for (const Comic& comic : catalogue.comics()) {
        all["detail"].push_back(JsonShapes::comicDetail(comic, kBase));
        for (const Chapter& chapter : comic.chapters) {
            for (const PageImage& page : chapter.pages)
                pageHeights += std::to_string(page.height) + ",";
        }
    }
    all["pageHeights"] = pageHeights;
    for (const Headline& headline : catalogue.headlines())
        all["headlines"].push_back(JsonShapes::headline(headline, kBase));
    for (const Wallpaper& wallpaper : catalogue.wallpapers())
        all["wallpapers"].push_back(JsonShapes::wallpaper(wallpaper, kBase));
    for (const GameVideo& video : catalogue.gameVideos())
        all["games"].push_back(JsonShapes::gameVideo(video, kBase));
    for (const AnimeSeries& series : catalogue.animeSeries()) {
        all["series"].push_back(JsonShapes::series(series, kBase));
        for (const Episode& episode : series.episodes)
            all["episodes"].push_back(JsonShapes::episode(series, episode, kBase));
    }
    // Types run from 1 to kRankingTypes inclusive, and only comic ids are recorded, so a change in
    // ranking order alone makes two dumps differ.
    for (int type = 1; type <= Catalogue::kRankingTypes; ++type) {
        JsonShapes::Json ranking = JsonShapes::Json::array();
        for (const Comic* comic : catalogue.ranking(type))
            ranking.push_back(comic->id);
        all["rankingOrders"].push_back(ranking);
    }
    // One string means one comparison for everything; a mismatch shows as two long strings rather
    // than the first differing field.
    return all.dump();
}

// The catalogue is generated once in SetUpTestSuite and freed in TearDownTestSuite; tests must
// only read it, since any change would be seen by every later test in the suite.
class CatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_catalogue = new Catalogue(CatalogueGenerator::generate(1)); }
    static void TearDownTestSuite() { delete s_catalogue; }
    static const Catalogue& catalogue() { return *s_catalogue; }

private:
    static Catalogue* s_catalogue;
};

Catalogue* CatalogueTest::s_catalogue = nullptr;

} // namespace

// Seed 7 twice must give identical dumps and seed 8 a different one, so as far as the dump shows,
// the output depends on the seed alone.
TEST(CatalogueDeterminism, SameSeedGivesTheSameCatalogueAndAnotherSeedAnother)
{
    std::string first = everything(CatalogueGenerator::generate(7));
    EXPECT_EQ(first, everything(CatalogueGenerator::generate(7)));
    EXPECT_NE(first, everything(CatalogueGenerator::generate(8)));
}

TEST(CatalogueFeatured, AFeaturedComicIsShownOnTheHomePageUnderItsNameAndNothingElseChanges)
{
    // The introduction is expected to quote the featured name in the corner brackets checked
    // below.
    const FeaturedComic featured{"试读样刊", "示例作者"};
    Catalogue plain = CatalogueGenerator::generate(1);
    Catalogue asked = CatalogueGenerator::generate(1, featured);

    // Exactly one hit is required, so the featured name must not also occur in any generated
    // comic's name or author.
    auto found = asked.search(featured.name);
    ASSERT_EQ(found.size(), 1u);
    const Comic& comic = *found.front();
    EXPECT_EQ(comic.author, featured.author);
    EXPECT_GE(comic.chapters.size(), CatalogueGenerator::kFeaturedChapters);
    EXPECT_NE(comic.introduction.find("《试读样刊》"), std::string::npos) << comic.introduction;
    auto shown = asked.boutique();
    // Truncating to kHomeSectionSize keeps only what the home page shows, so the featured comic
    // must be near the front of the boutique list, not merely somewhere in it.
    shown.resize(Catalogue::kHomeSectionSize);
    EXPECT_NE(std::find(shown.begin(), shown.end(), &comic), shown.end()) << "on the home page";

    // Put the generated name and author back and the two catalogues are the same.
    Comic& renamed = const_cast<Comic&>(comic);
    // Comic ids start at 1 and follow the vector, so id - 1 finds the same comic in the plain
    // catalogue; e.g. id 5 is comics()[4].
    const Comic& original = plain.comics()[static_cast<std::size_t>(comic.id - 1)];
    renamed.name = original.name;
    renamed.author = original.author;
    renamed.introduction = original.introduction;
    // With the three texts restored the dumps must match, proving the featured option changed no
    // list, ranking order or page size.
    EXPECT_EQ(everything(asked), everything(plain));
}

TEST(CatalogueFeatured, PagesAskedForMakeEachChapterOfTheFeaturedComicThatLongAndNothingElseChanges)
{
    FeaturedComic featured{"试读样刊", "示例作者"};
    // Both catalogues carry the featured comic, so the only difference between them is
    // chapterPages; the baseline uses the default page count.
    Catalogue plain = CatalogueGenerator::generate(1, featured);
    // With 40 pages asked for, every chapter of the featured comic must have exactly 40 pages
    // numbered from 1, each drawn at 800 by 1200.
    featured.chapterPages = 40;
    Catalogue asked = CatalogueGenerator::generate(1, featured);

    auto found = asked.search(featured.name);
    ASSERT_EQ(found.size(), 1u);
    Comic& comic = const_cast<Comic&>(*found.front());
    const Comic& original = plain.comics()[static_cast<std::size_t>(comic.id - 1)];
    // The chapter count must not change with the page count.
    ASSERT_EQ(comic.chapters.size(), original.chapters.size());
    for (const Chapter& chapter : comic.chapters) {
        ASSERT_EQ(chapter.pages.size(), 40u) << chapter.title;
        for (std::size_t i = 0; i < chapter.pages.size(); ++i) {
            EXPECT_EQ(chapter.pages[i].page, static_cast<int>(i) + 1);
            EXPECT_EQ(chapter.pages[i].width, 800);
            EXPECT_EQ(chapter.pages[i].height, 1200);
        }
    }

    // Copying the plain chapters back must make the dumps equal, so chapterPages reached nothing
    // outside this comic's chapters.
    comic.chapters = original.chapters;
    EXPECT_EQ(everything(asked), everything(plain));
}

TEST_F(CatalogueTest, ComicsHaveUniqueNamesAndFullTexts)
{
    // Clients find, favour and de-duplicate comics by name, so names must never repeat.
    ASSERT_GE(catalogue().comics().size(), 60u);
    // Set insertion returns false on a repeat, which flags the second comic carrying that name.
    std::set<std::string> names;
    for (const Comic& comic : catalogue().comics()) {
        EXPECT_TRUE(names.insert(comic.name).second) << comic.name;
        for (const std::string* text : {&comic.author, &comic.theme, &comic.region, &comic.state, &comic.introduction})
            EXPECT_FALSE(text->empty()) << comic.id;
    }
}

// Chapter order is the 1-based position in the list, while number is a separate key that never
// equals order, so lookups by number cannot succeed by accident with an order.
TEST_F(CatalogueTest, ChaptersAreOrderedWithNumbersApartFromTheirOrder)
{
    bool sawTallStrip = false;
    bool sawLongComic = false;
    for (const Comic& comic : catalogue().comics()) {
        ASSERT_GE(comic.chapters.size(), 1u);
        ASSERT_LE(comic.chapters.size(), 40u);
        sawLongComic |= comic.chapters.size() > 20;
        for (std::size_t i = 0; i < comic.chapters.size(); ++i) {
            const Chapter& chapter = comic.chapters[i];
            EXPECT_EQ(chapter.order, static_cast<int>(i) + 1);
            // A client that sends the order where the number belongs must get nothing back.
            EXPECT_NE(chapter.number, chapter.order);
            // Compared by address: chapterByNumber must return the stored chapter itself.
            EXPECT_EQ(comic.chapterByNumber(chapter.number), &chapter);
            ASSERT_GE(chapter.pages.size(), 10u);
            ASSERT_LE(chapter.pages.size(), 40u);
            // A page at least twice as tall as wide counts as a strip, e.g. 800 by 1600. The
            // catalogue must contain at least one such page and at least one comic with more than
            // 20 chapters.
            for (const PageImage& page : chapter.pages)
                sawTallStrip |= page.height >= 2 * page.width;
        }
    }
    EXPECT_TRUE(sawTallStrip);
    EXPECT_TRUE(sawLongComic);
}

// Each floor is above one page of the matching endpoint's limit (12 or 20), so paging tests always
// reach a second page; e.g. more than 24 boutique comics means at least three pages of 12.
TEST_F(CatalogueTest, ListsAreLargeEnoughToPage)
{
    EXPECT_GE(catalogue().headlines().size(), 200u);
    EXPECT_GE(catalogue().wallpapersOfClass(1).size(), 100u);
    EXPECT_EQ(catalogue().banners().size(), 5u);
    EXPECT_GE(catalogue().categories().size(), 8u);
    EXPECT_GT(catalogue().boutique().size(), 24u);
    std::size_t largestCategory = 0;
    for (const Category& category : catalogue().categories()) {
        EXPECT_FALSE(catalogue().inCategory(category.id).empty()) << category.name;
        largestCategory = std::max(largestCategory, catalogue().inCategory(category.id).size());
    }
    // More than 12 comics in the largest category gives the category endpoint a second page at
    // limit 12.
    EXPECT_GT(largestCategory, 12u);
    for (int type = 1; type <= Catalogue::kRankingTypes; ++type)
        EXPECT_EQ(catalogue().ranking(type).size(), catalogue().comics().size()) << type;
    // Types 0 and 5 lie outside the valid range and give empty lists rather than failing.
    EXPECT_TRUE(catalogue().ranking(0).empty());
    EXPECT_TRUE(catalogue().ranking(5).empty());
}

// Search is a substring match on name or author. For the author key, a comic must be returned
// exactly when its author or its name contains that text, no more and no fewer.
TEST_F(CatalogueTest, SearchFindsByNameOrAuthorAndNothingForAnEmptyKey)
{
    const Comic& comic = catalogue().comics()[10];
    std::vector<const Comic*> byName = catalogue().search(comic.name);
    EXPECT_NE(std::find(byName.begin(), byName.end(), &comic), byName.end());

    std::vector<const Comic*> byAuthor = catalogue().search(comic.author);
    for (const Comic& other : catalogue().comics()) {
        bool found = std::find(byAuthor.begin(), byAuthor.end(), &other) != byAuthor.end();
        EXPECT_EQ(found, other.author.find(comic.author) != std::string::npos || other.name.find(comic.author) != std::string::npos);
    }
    // An empty key returns nothing rather than every comic, and so does a key that no generated
    // text contains.
    EXPECT_TRUE(catalogue().search("").empty());
    EXPECT_TRUE(catalogue().search("cloud blade").empty());
}

// Every related video must share the video's game and must not be the video itself.
TEST_F(CatalogueTest, RelatedVideosShareTheGameAndLeaveTheVideoOut)
{
    std::size_t most = 0;
    for (const GameVideo& video : catalogue().gameVideos()) {
        std::vector<const GameVideo*> related = catalogue().relatedVideos(video.id);
        most = std::max(most, related.size());
        for (const GameVideo* other : related) {
            EXPECT_EQ(other->game, video.game);
            EXPECT_NE(other->id, video.id);
        }
    }
    EXPECT_GT(most, 16u); // some video has more than one page of related videos
    // Id 0 belongs to no video, so it has no related videos.
    EXPECT_TRUE(catalogue().relatedVideos(0).empty());
}

// imageSpec accepts only "kind/id" keys, optionally with a size suffix, that name something in the
// catalogue. It rejects id 0, leading zeros, non-digits, extra segments, a bare kind, path
// climbing and unknown kinds.
TEST_F(CatalogueTest, ImageKeysNameOnlyExistingImages)
{
    const Comic& comic = catalogue().comics()[0];
    const Chapter& chapter = comic.chapters.back();
    const PageImage& lastPage = chapter.pages.back();
    // Page keys use the chapter number, not its order, so the case built from order below must not
    // resolve.
    std::string chapterKey = "page/" + std::to_string(comic.id) + "/" + std::to_string(chapter.number) + "/";
    struct Case {
        std::string key;
        bool exists;
        int width;
        int height;
    };
    // Sizes are fixed per kind except for pages, whose sizes come from the catalogue; e.g. a
    // wallpaper is 540 by 960, its -small form 270 by 480 and its -large form 720 by 1280, while
    // covers have no -large form.
    const Case cases[] = {
        {"cover/1", true, 300, 400},
        {"banner/5", true, 750, 450},
        {"banner/6", false, 0, 0},
        {"category/1", true, 200, 200},
        {chapterKey + std::to_string(lastPage.page), true, lastPage.width, lastPage.height},
        {chapterKey + std::to_string(lastPage.page + 1), false, 0, 0},
        {"page/" + std::to_string(comic.id) + "/" + std::to_string(chapter.order) + "/1", false, 0, 0},
        {"wallpaper/1", true, 540, 960},
        {"wallpaper/1-small", true, 270, 480},
        {"wallpaper/1-large", true, 720, 1280},
        {"headline/1", true, 400, 250},
        {"headline/1-large", true, 800, 500},
        {"article/1", true, 640, 360},
        {"game/1", true, 320, 180},
        {"game/1-large", true, 640, 360},
        {"series/1", true, 300, 300},
        {"episode/1/1", true, 320, 180},
        {"cover/1-large", false, 0, 0},
        {"cover/0", false, 0, 0},
        {"cover/01", false, 0, 0},
        {"cover/x", false, 0, 0},
        {"cover/1/2", false, 0, 0},
        {"cover", false, 0, 0},
        {"../cover/1", false, 0, 0},
        {"unknown/1", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<ImageSpec> drawing = catalogue().imageSpec(c.key);
        // ASSERT ends the test at the first wrong existence, so sizes are never read from an empty
        // optional.
        ASSERT_EQ(drawing.has_value(), c.exists) << c.key;
        if (drawing) {
            EXPECT_EQ(drawing->width, c.width) << c.key;
            EXPECT_EQ(drawing->height, c.height) << c.key;
        }
    }
}
