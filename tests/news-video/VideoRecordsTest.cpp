/*
 * Turns JSON into the three video record kinds and formats durations, then fills the three video
 * cells from their interface files. The first tests run without a fixture. They check which keys a
 * record needs, that numeric values come back as text, and that a list parse drops the elements
 * that fail to build. The duration formatter is driven by a table of cases: valid, fractional,
 * malformed, missing and overlong inputs. The cell test loads each cell from its interface file
 * and checks the labels each record sets.
 */
#include "news/LKComicVideoCell.h"
#include "news/LKComicVideoModel.h"
#include "news/LKComicVideoPlayerModel.h"
#include "news/LKGameVideoCell.h"
#include "news/LKGameVideoModel.h"
#include "news/LKVideoDurationText.h"
#include "news/LKVideoPlayerCell.h"
#include "platform/ui/Nib.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// A complete series record. It mixes number and string values: total is a number here, favCount a
// string.
json series()
{
    return {{"id", 37}, {"name", "星海少年"}, {"total", 24}, {"favCount", "8"}, {"update", "更新至第24集"},
            {"picture", "http://127.0.0.1:1/img/series/37.jpg"}};
}

// A complete episode record, with a 754-second duration used again by the cell test.
json episode()
{
    return {{"c_id", "3"}, {"duration", 754}, {"favCount", 1}, {"id", 1001}, {"imgUrl", "http://127.0.0.1:1/e.jpg"},
            {"title", "第一集"}, {"url", "http://127.0.0.1:1/v.mp4"}, {"watchCount", "9"}};
}

// A complete game-video record, including its two optional keys, bigImgUrl and classification.
json gameVideo()
{
    return {{"id", 812}, {"title", "攻略"}, {"favCount", 3}, {"duration", "125"}, {"createTime", "2016-03-01"},
            {"size", "12.5M"}, {"bigImgUrl", "http://127.0.0.1:1/b.jpg"}, {"imgUrl", "http://127.0.0.1:1/s.jpg"},
            {"watchCount", 99}, {"url", "http://127.0.0.1:1/g.mp4"}, {"classification", "动作"}};
}

// The object is taken by value, so each call removes the key from a fresh copy and leaves the
// fixture's value untouched.
json without(json object, const std::string& key)
{
    object.erase(key);
    return object;
}

using VideoCellsTest = testsupport::UiTestFixture;

} // namespace

// Numbers in the JSON come back as text, and each record exposes its "id" under its own accessor
// name.
TEST(VideoRecordsTest, NumbersBecomeTextAndIdsTakeTheirOwnNames)
{
    auto seriesRecord = LKComicVideoModel::fromJSON(series());
    ASSERT_TRUE(seriesRecord);
    EXPECT_EQ(seriesRecord->comicVideoId(), "37");
    EXPECT_EQ(seriesRecord->total(), "24");
    auto episodeRecord = LKComicVideoPlayerModel::fromJSON(episode());
    ASSERT_TRUE(episodeRecord);
    EXPECT_EQ(episodeRecord->ID(), "1001");
    EXPECT_EQ(episodeRecord->duration(), "754");
    auto game = LKGameVideoModel::fromJSON(gameVideo());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->gameVideoId(), "812");
    EXPECT_EQ(game->watchCount(), "99");
}

// Removing any single required key makes fromJSON return nothing. The loops list every required
// key of each kind.
TEST(VideoRecordsTest, RequiredKeysMakeOrBreakARecord)
{
    for (const char* key : {"id", "name", "total", "favCount", "update", "picture"}) {
        EXPECT_FALSE(LKComicVideoModel::fromJSON(without(series(), key))) << key;
    }
    for (const char* key : {"c_id", "duration", "favCount", "id", "imgUrl", "title", "url", "watchCount"}) {
        EXPECT_FALSE(LKComicVideoPlayerModel::fromJSON(without(episode(), key))) << key;
    }
    for (const char* key : {"id", "title", "favCount", "duration", "createTime", "size", "imgUrl", "watchCount", "url"}) {
        EXPECT_FALSE(LKGameVideoModel::fromJSON(without(gameVideo(), key))) << key;
    }
    // The two optional keys of a game video may be missing; a null required key breaks it.
    auto plain = LKGameVideoModel::fromJSON(without(without(gameVideo(), "bigImgUrl"), "classification"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->bigImgUrl());
    json nullTitle = gameVideo();
    // The key is present but null, which counts as missing.
    nullTitle["title"] = nullptr;
    EXPECT_FALSE(LKGameVideoModel::fromJSON(nullTitle));
    json listTitle = episode();
    // A title of the wrong type also fails, not only a missing one.
    listTitle["title"] = json::array();
    EXPECT_FALSE(LKComicVideoPlayerModel::fromJSON(listTitle));
    // A list keeps the elements that build, in order.
    auto list = LKComicVideoModel::listFromJSON(json::array({series(), 5, without(series(), "id"), series()}));
    EXPECT_EQ(list.size(), 2u);
}

// The formatter writes whole minutes and seconds: 754 s = 12 × 60 + 34, shown as 12分34秒.
TEST(VideoRecordsTest, DurationsShowAsMinutesAndSeconds)
{
    struct Case {
        std::optional<std::string> seconds;
        const char* shown;
    };
    // 125.9 drops its fraction and shows as 2分5秒. A leading space still parses. Empty, non-numeric
    // and absent input all show zero.
    const Case cases[] = {
        {"754", "12分34秒"}, {"59", "0分59秒"}, {"3600", "60分0秒"}, {"125", "2分5秒"}, {"125.9", "2分5秒"},
        {"", "0分0秒"},      {"abc", "0分0秒"},  {std::nullopt, "0分0秒"}, {" 61", "1分1秒"},
        // An overlong number saturates instead of failing.
        {"99999999999999999999999", "153722867280912930分7秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(LKVideoDurationText::format(c.seconds), c.shown) << c.seconds.value_or("nil");
}

TEST_F(VideoCellsTest, CellsFromTheirInterfaceFilesShowTheirRecords)
{
    // The tile's border and rounded corners come from loading it through the interface file, not
    // from the model.
    auto tile = ui::Nib::load<LKComicVideoCell>(LKComicVideoCell::kNibName);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->layer().borderWidth(), 0.5);
    EXPECT_EQ(tile->layer().borderColor(), ui::Color::lightText());
    EXPECT_EQ(tile->layer().cornerRadius(), 10);
    tile->setComicVideoModel(LKComicVideoModel::fromJSON(series()));
    EXPECT_EQ(tile->nameLabel()->text(), "星海少年");
    // The total of 24 is shown inside a fixed text.
    EXPECT_EQ(tile->totalLabel()->text(), "共24部");
    EXPECT_EQ(tile->updateLabel()->text(), "更新至第24集");
    // A null model clears the labels instead of keeping the previous record's text.
    tile->setComicVideoModel(nullptr);
    EXPECT_EQ(tile->totalLabel()->text(), "");

    auto row = ui::Nib::load<LKVideoPlayerCell>(LKVideoPlayerCell::kNibName);
    ASSERT_TRUE(row);
    row->setModel(LKComicVideoPlayerModel::fromJSON(episode()));
    EXPECT_EQ(row->titleLabel()->text(), "第一集");
    EXPECT_EQ(row->durationLabel()->text(), "12分34秒");

    auto game = ui::Nib::load<LKGameVideoCell>(LKGameVideoCell::kNibName);
    ASSERT_TRUE(game);
    game->setVideoModel(LKGameVideoModel::fromJSON(gameVideo()));
    EXPECT_EQ(game->titleLabel()->text(), "攻略");
    // The string duration "125" shows as 2 × 60 + 5 seconds.
    EXPECT_EQ(game->durationLabel()->text(), "2分5秒");
    EXPECT_EQ(game->createTimeLabel()->text(), "2016-03-01");
}
