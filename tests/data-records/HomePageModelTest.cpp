/*
 * Checks how the home-page model builds from the server's home answer. The answer has five
 * sections: carousel banners, three headed comic lists and categories, each read into typed
 * records in server order. homePage gives a full valid answer. The table-driven suite applies one
 * change per case and expects either a whole model or null. Any broken comic, banner, category,
 * section or heading rejects the whole answer, while extra keys, empty lists and strings or nulls
 * among the categories still build.
 */
#include "data/LKHomePageModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using nlohmann::json;

json comic(int id, const char* name)
{
    // The id is numeric and is read back as a string.
    return json{{"id", id},          {"name", name},       {"icon", "c.jpg"},          {"author", "作者"},
                {"theme", "热血"},    {"region", "日本"},    {"ranking", "1"},           {"introduction", "简介"},
                {"state", "连载中"}};
}

json banner(int id)
{
    json value = comic(id, "横幅");
    // update merges in the four keys a banner needs on top of a comic's.
    value.update(json{{"cover", "b.jpg"}, {"style", "1"}, {"type", "1"}, {"advert", "0"}});
    return value;
}

// A home-page answer as the server sends it.
json homePage()
{
    return json{
        {"carousel_figure", json::array({banner(1), banner(2)})},
        {"boutiques", {{"name", "精品推荐"}, {"boutique", json::array({comic(3, "精品一"), comic(4, "精品二")})}}},
        {"rankings", {{"name", "排行榜"}, {"ranking", json::array({comic(5, "排行一")})}}},
        {"news", {{"name", "最新上架"}, {"new", json::array({comic(6, "新作一"), comic(7, "新作二"), comic(8, "新作三")})}}},
        {"classification", json::array({json{{"id", 1}, {"name", "恋爱"}, {"icon", "k.png"}}})},
    };
}

TEST(LKHomePageModel, BuildsEverySectionInServerOrder)
{
    auto home = LKHomePageModel::fromJSON(homePage());

    ASSERT_TRUE(home);
    ASSERT_EQ(home->carousel_figure().size(), 2u);
    EXPECT_EQ(home->carousel_figure()[1]->comic_id(), "2");
    ASSERT_TRUE(home->boutiques() && home->rankings() && home->news());
    EXPECT_EQ(home->boutiques()->name(), "精品推荐");
    ASSERT_EQ(home->boutiques()->boutique().size(), 2u);
    EXPECT_EQ(home->boutiques()->boutique()[1]->name(), "精品二");
    EXPECT_EQ(home->rankings()->name(), "排行榜");
    ASSERT_EQ(home->rankings()->ranking().size(), 1u);
    EXPECT_EQ(home->news()->name(), "最新上架");
    // comic_new is filled from the "new" list.
    ASSERT_EQ(home->news()->comic_new().size(), 3u);
    EXPECT_EQ(home->news()->comic_new()[2]->comic_id(), "8");
    ASSERT_EQ(home->classification().size(), 1u);
    EXPECT_EQ(home->classification()[0]->class_id(), "1");
}

struct HomeCase {
    const char* what;
    std::function<void(json&)> change;
    bool builds;
};

void PrintTo(const HomeCase& c, std::ostream* os)
{
    *os << c.what;
}

class LKHomePageModelCases : public testing::TestWithParam<HomeCase> {};

TEST_P(LKHomePageModelCases, BuildsTheWholeAnswerOrNothing)
{
    const HomeCase& c = GetParam();
    json value = homePage();
    c.change(value);

    EXPECT_EQ(LKHomePageModel::fromJSON(value) != nullptr, c.builds) << c.what;
}

// Putting the list under "comic_new" is rejected, so the JSON key must stay "new".
INSTANTIATE_TEST_SUITE_P(
    Table, LKHomePageModelCases,
    testing::Values(
        HomeCase{"new comics under \"comic_new\" instead of \"new\"",
                 [](json& v) { v["news"]["comic_new"] = v["news"]["new"]; v["news"].erase("new"); }, false},
        HomeCase{"a ranked comic without introduction",
                 [](json& v) { v["rankings"]["ranking"][0].erase("introduction"); }, false},
        HomeCase{"a banner without cover", [](json& v) { v["carousel_figure"][1].erase("cover"); }, false},
        HomeCase{"a category without icon", [](json& v) { v["classification"][0].erase("icon"); }, false},
        HomeCase{"no classification", [](json& v) { v.erase("classification"); }, false},
        HomeCase{"news null", [](json& v) { v["news"] = nullptr; }, false},
        HomeCase{"a section given as a list", [](json& v) { v["boutiques"] = json::array({v["boutiques"]}); }, false},
        HomeCase{"a comic list given as an object", [](json& v) { v["rankings"]["ranking"] = comic(9, "x"); }, false},
        HomeCase{"a section without its heading", [](json& v) { v["boutiques"].erase("name"); }, false},
        HomeCase{"a heading given as an object", [](json& v) { v["rankings"]["name"] = json{{"text", "排行"}}; }, false},
        HomeCase{"an empty carousel", [](json& v) { v["carousel_figure"] = json::array(); }, true},
        HomeCase{"strings and nulls among the categories",
                 [](json& v) { v["classification"].push_back("x"); v["classification"].push_back(nullptr); }, true},
        HomeCase{"extra keys at the top and inside a section",
                 [](json& v) { v["hot"] = json::array({1}); v["news"]["more"] = "更多"; }, true}));

TEST(LKHomePageModel, EmptyListsAndNumericHeadingsAreKept)
{
    json value = homePage();
    value["boutiques"]["boutique"] = json::array();
    value["carousel_figure"] = json::array();
    // A numeric heading is read back as its decimal string "2016", whereas an object heading
    // rejects the answer.
    value["rankings"]["name"] = 2016;

    auto home = LKHomePageModel::fromJSON(value);

    ASSERT_TRUE(home);
    EXPECT_TRUE(home->carousel_figure().empty());
    EXPECT_EQ(home->boutiques()->name(), "精品推荐");
    EXPECT_TRUE(home->boutiques()->boutique().empty());
    EXPECT_EQ(home->rankings()->name(), "2016");
}

TEST(LKHomePageModel, AnswersThatAreNotAnObjectBuildNothing)
{
    // Each of these is rejected, including an empty object, since the sections are required.
    for (const char* text : {"null", "[]", "\"home\"", "0", "{}"}) {
        EXPECT_FALSE(LKHomePageModel::fromJSON(json::parse(text))) << text;
    }
}

} // namespace
