/*
 * Checks that the comic record types build from parsed JSON only when every required key is
 * present with a usable type, and otherwise yield null. detailComic is the baseline comic: each
 * test copies it and alters it, and the table-driven suite applies one change per case, then
 * compares whether a model was built and how many chapters it holds. Numeric ids, numbers and
 * orders come back as strings. Broken entries are dropped from page lists. The banner and download
 * models each need their own extra keys.
 */
#include "data/LKBannerModel.h"
#include "data/LKClassificationModel.h"
#include "data/LKComicDownLoadModel.h"
#include "data/LKComicItemModel.h"
#include "data/LKComicModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using nlohmann::json;

// A comic as the detail answer carries it, with the nine keys every comic needs.
json detailComic()
{
    // It carries no chapter or order key, so a test that needs one adds it.
    return json::parse(R"({
        "id": 7, "name": "云端剑", "icon": "http://127.0.0.1/cover/7.jpg", "author": "沐晴川",
        "theme": "冒险", "region": "日本", "ranking": "98万", "introduction": "伟大航路的故事", "state": "连载中",
        "cover": "http://127.0.0.1/banner/7.jpg"
    })");
}

json chapter(const char* title, int number, int order)
{
    // number goes in as a JSON number and order as a string, and both are read back as strings,
    // e.g. 102 becomes "102".
    return json{{"title", title}, {"number", number}, {"order", std::to_string(order)}};
}

TEST(LKComicModel, BuildsFromTheDetailAnswer)
{
    json value = detailComic();
    value["chapter"] = json::array({chapter("第1话", 101, 1), chapter("第2话", 102, 2)});

    auto comic = LKComicModel::fromJSON(value);

    ASSERT_TRUE(comic);
    // The numeric id 7 is read back as the string "7".
    EXPECT_EQ(comic->comic_id(), "7");
    EXPECT_EQ(comic->name(), "云端剑");
    EXPECT_EQ(comic->icon(), "http://127.0.0.1/cover/7.jpg");
    EXPECT_EQ(comic->author(), "沐晴川");
    EXPECT_EQ(comic->theme(), "冒险");
    EXPECT_EQ(comic->region(), "日本");
    EXPECT_EQ(comic->ranking(), "98万");
    EXPECT_EQ(comic->introduction(), "伟大航路的故事");
    EXPECT_EQ(comic->state(), "连载中");
    // Without an "order" key the optional stays empty.
    EXPECT_FALSE(comic->order().has_value());
    ASSERT_EQ(comic->chapter().size(), 2u);
    EXPECT_EQ(comic->chapter()[1]->title(), "第2话");
    EXPECT_EQ(comic->chapter()[1]->number(), "102");
    EXPECT_EQ(comic->chapter()[1]->order(), "2");
}

// what labels the case, change edits the baseline comic, builds is whether fromJSON must return a
// model, and chapters is the expected chapter count, checked only when a model is built.
struct ComicCase {
    const char* what;
    std::function<void(json&)> change;
    bool builds;
    std::size_t chapters;
};

// googletest finds this overload by argument-dependent lookup, so a failing case is printed by its
// label instead of as raw bytes.
void PrintTo(const ComicCase& c, std::ostream* os)
{
    *os << c.what;
}

class LKComicModelCases : public testing::TestWithParam<ComicCase> {};

TEST_P(LKComicModelCases, BuildsOnlyAWholeComic)
{
    const ComicCase& c = GetParam();
    json value = detailComic();
    c.change(value);

    auto comic = LKComicModel::fromJSON(value);

    ASSERT_EQ(comic != nullptr, c.builds) << c.what;
    if (comic) {
        EXPECT_EQ(comic->chapter().size(), c.chapters) << c.what;
    }
}

// A missing or null required string rejects the comic, while an empty or null chapter list builds
// with zero chapters. A chapter that lacks number and order rejects the whole comic, yet a null
// entry between chapters is passed over, leaving two.
INSTANTIATE_TEST_SUITE_P(
    Table, LKComicModelCases,
    testing::Values(
        ComicCase{"nine keys and nothing else", [](json&) {}, true, 0},
        ComicCase{"no state", [](json& v) { v.erase("state"); }, false, 0},
        ComicCase{"state null", [](json& v) { v["state"] = nullptr; }, false, 0},
        ComicCase{"no introduction", [](json& v) { v.erase("introduction"); }, false, 0},
        ComicCase{"chapter empty", [](json& v) { v["chapter"] = json::array(); }, true, 0},
        ComicCase{"chapter null", [](json& v) { v["chapter"] = nullptr; }, true, 0},
        ComicCase{"second chapter has only a title",
                  [](json& v) { v["chapter"] = json::array({chapter("第1话", 1, 1), json{{"title", "第2话"}}}); }, false, 0},
        ComicCase{"a null between two chapters",
                  [](json& v) { v["chapter"] = json::array({chapter("第1话", 1, 1), nullptr, chapter("第2话", 2, 2)}); },
                  true, 2},
        ComicCase{"chapter given as an object", [](json& v) { v["chapter"] = chapter("第1话", 1, 1); }, false, 0},
        ComicCase{"name given as a list", [](json& v) { v["name"] = json::array({"云端剑"}); }, false, 0}));

TEST(LKComicModel, KeepsTheOrderItIsGiven)
{
    json value = detailComic();
    // The numeric 3 is read back as the string "3".
    value["order"] = 3;

    auto comic = LKComicModel::fromJSON(value);

    ASSERT_TRUE(comic);
    EXPECT_EQ(comic->order(), "3");
}

json banner()
{
    // Here id is already a string, type is the number 0 and advert is empty, so the test covers
    // both conversion and an empty value kept as it is.
    return json::parse(R"({
        "id": "12", "name": "竹林书生", "icon": "i.jpg", "author": "宋知秋", "theme": "热血", "region": "日本",
        "ranking": "1", "state": "完结", "cover": "banner.jpg", "style": "1", "introduction": "忍者",
        "type": 0, "advert": ""
    })");
}

TEST(LKBannerModel, BuildsEveryFieldAndNeedsEveryKey)
{
    auto built = LKBannerModel::fromJSON(banner());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->comic_id(), "12");
    EXPECT_EQ(built->cover(), "banner.jpg");
    EXPECT_EQ(built->type(), "0");
    EXPECT_EQ(built->advert(), "");

    // Removing any one of these six keys alone makes the build fail.
    for (const char* key : {"id", "cover", "style", "introduction", "type", "advert"}) {
        json value = banner();
        value.erase(key);
        EXPECT_FALSE(LKBannerModel::fromJSON(value)) << "without " << key;
    }
}

TEST(LKClassificationModel, HoldsTheIdAsClassId)
{
    // The JSON key "id" fills class_id, and a key literally named "class_id" is not accepted in
    // its place.
    auto category = LKClassificationModel::fromJSON(json::parse(R"({"id": 4, "name": "恋爱", "icon": "c.png"})"));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->class_id(), "4");
    EXPECT_EQ(category->name(), "恋爱");
    EXPECT_FALSE(LKClassificationModel::fromJSON(json::parse(R"({"class_id": 4, "name": "恋爱", "icon": "c.png"})")));
}

TEST(LKComicItemModel, PagesOfAChapterLeaveOutBrokenEntries)
{
    // The middle entry has no icon and is left out, while the other two keep their order.
    auto pages = LKComicItemModel::listFromJSON(json::parse(R"([
        {"name": "n", "title": "t", "icon": "p1.jpg", "page": 1, "number": 5},
        {"name": "n", "title": "t", "page": 2, "number": 5},
        {"name": "n", "title": "t", "icon": "p3.jpg", "page": 3, "number": 5}
    ])"));

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->icon(), "p1.jpg");
    EXPECT_EQ(pages[1]->icon(), "p3.jpg");
    EXPECT_EQ(pages[1]->page(), "3");
}

TEST(LKComicDownLoadModel, BuildsChaptersWithTheirPagesAndNeedsThem)
{
    auto value = json::parse(R"({"id": 1, "name": "n", "icon": "i", "chapter": [
        {"title": "t", "number": 1, "order": 1, "urls": [{"page": 1, "url": "u1"}, {"page": 2, "url": "u2"}]}
    ]})");
    auto comic = LKComicDownLoadModel::fromJSON(value);
    ASSERT_TRUE(comic);
    ASSERT_EQ(comic->chapter().size(), 1u);
    ASSERT_EQ(comic->chapter()[0]->urls().size(), 2u);
    EXPECT_EQ(comic->chapter()[0]->urls()[1]->url(), "u2");

    // Dropping urls from the only chapter rejects the comic, and dropping the chapter list as well
    // still rejects it.
    value["chapter"][0].erase("urls");
    EXPECT_FALSE(LKComicDownLoadModel::fromJSON(value));
    value.erase("chapter");
    EXPECT_FALSE(LKComicDownLoadModel::fromJSON(value));
}

} // namespace
