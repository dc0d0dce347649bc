// What only the reading history does: chapter positions, replacing a comic's row, clearing.
#include "StoreTestSupport.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using storetest::comic;
using storetest::rows;

class HistoryTest : public storetest::StoreTest {
protected:
    static LKHistoryManager& history() { return LKHistoryManager::shareDefault(); }
};

// The capture starts before the first shareDefault call, and the whole log must equal this one
// line, so making the collection store adds nothing.
TEST_F(HistoryTest, LogsWhereItsDataLivesWhenItIsMade)
{
    foundation::LogCapture log;

    auto& history = LKHistoryManager::shareDefault();
    LKCollectionManager::shareDefault();

    EXPECT_EQ(log.text(), "历史数据位置 " + history.dataBase()->path().string() + "\n");
}

TEST_F(HistoryTest, TheChapterPositionGoesThroughNullAndBack)
{
    ASSERT_TRUE(history().insertModel(comic("1", "A", "12")));
    ASSERT_TRUE(history().insertModel(comic("2", "B")));

    auto models = history().searchAllData();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->order(), "12");
    EXPECT_FALSE(models[1]->order().has_value());

    // A second connection reads the raw column to check that an absent order is stored as SQL NULL
    // rather than text.
    SQLite::Database file(history().dataBase()->path().string());
    EXPECT_TRUE(file.execAndGet("SELECT chapterOrder IS NULL FROM History WHERE comic_id = '2'").getInt());
}

TEST_F(HistoryTest, ModelWithNameGivesTheFirstStoredRecordOfThatName)
{
    ASSERT_TRUE(history().insertModel(comic("1", "Same", "3")));
    ASSERT_TRUE(history().insertModel(comic("2", "Same", "8")));

    // Two rows share the name, and the one inserted first (id 1, order 3) is returned.
    auto found = history().ModelWithName("Same");

    ASSERT_TRUE(found);
    EXPECT_EQ(found->comic_id(), "1");
    EXPECT_EQ(found->order(), "3");
    EXPECT_FALSE(history().ModelWithName("Missing"));
    EXPECT_FALSE(history().ModelWithName(std::nullopt));
}

TEST_F(HistoryTest, ReadingAComicAgainKeepsOneRowAtTheEndWithTheLastChapter)
{
    ASSERT_TRUE(history().replaceModel(comic("1", "A", "1")));
    ASSERT_TRUE(history().replaceModel(comic("2", "B", "1")));
    ASSERT_TRUE(history().replaceModel(comic("1", "A", "2")));
    ASSERT_TRUE(history().replaceModel(comic("1", "A", "5")));

    auto models = history().searchAllData();
    // Each replace of comic 1 moves its row to the end and keeps only the latest order, 5.
    EXPECT_EQ(rows(models), "2:B 1:A");
    EXPECT_EQ(models[1]->order(), "5");
}

TEST_F(HistoryTest, AReplaceWhoseInsertFailsKeepsTheOldRow)
{
    ASSERT_TRUE(history().insertModel(comic("5", "A", "4")));
    ASSERT_TRUE(history().insertModel(comic("9", "B", "7")));

    // Id 9 already belongs to B, so the insert fails, and the removal of the old A row is undone
    // with it.
    EXPECT_FALSE(history().replaceModel(comic("9", "A", "1")));

    auto models = history().searchAllData();
    ASSERT_EQ(rows(models), "5:A 9:B");
    EXPECT_EQ(models[0]->order(), "4");
    EXPECT_EQ(models[1]->order(), "7");
    // The failed transaction left nothing behind that blocks the next write.
    EXPECT_TRUE(history().replaceModel(comic("5", "A", "6")));
    // The retry succeeds and moves A to the end with order 6.
    EXPECT_EQ(rows(history().searchAllData()), "9:B 5:A");
}

TEST_F(HistoryTest, RemoveAllObjectEmptiesTheHistoryOnly)
{
    // Clearing an already empty history leaves the store usable.
    history().removeAllObject();
    ASSERT_TRUE(history().insertModel(comic("1", "A")));
    ASSERT_TRUE(history().insertModel(comic("2", "B")));
    ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(comic("1", "A")));

    history().removeAllObject();

    EXPECT_TRUE(history().searchAllData().empty());
    EXPECT_EQ(rows(LKCollectionManager::shareDefault().searchAllData()), "1:A");
    // The cleared id can be inserted again.
    EXPECT_TRUE(history().insertModel(comic("1", "A")));
}

TEST_F(HistoryTest, AnUnopenableDatabaseAnswersNil)
{
    const auto documents = foundation::Sandbox::documentsDirectory();
    std::filesystem::remove_all(documents);
    std::ofstream(documents) << "not a folder";

    EXPECT_FALSE(history().ModelWithName("A"));
    EXPECT_FALSE(history().replaceModel(comic("1", "A")));
    history().removeAllObject();
    EXPECT_TRUE(history().searchAllData().empty());
}

TEST_F(HistoryTest, AnOlderTableWithoutChapterOrderReadsWithNilOrder)
{
    {
        std::filesystem::create_directories(foundation::Sandbox::documentsDirectory());
        SQLite::Database file((foundation::Sandbox::documentsDirectory() / "LKHistory.db").string(),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The table has only the two key columns, with no chapterOrder or the other fields.
        file.exec("CREATE TABLE History (comic_id text PRIMARY KEY NOT NULL, name text NOT NULL)");
        file.exec("INSERT INTO History VALUES ('1', 'A')");
    }

    auto models = history().searchAllData();

    ASSERT_EQ(rows(models), "1:A");
    EXPECT_FALSE(models[0]->order().has_value());
    EXPECT_FALSE(models[0]->icon().has_value());
}

TEST_F(HistoryTest, ABackgroundReplaceIsSeenByTheNextReadWithTheFieldsOfItsCall)
{
    ASSERT_TRUE(history().replaceModel(comic("1", "A", "1")));
    auto record = comic("2", "B", "3");

    // The record's fields are taken at the call: setting order to 4 afterwards leaves the stored
    // order at 3.
    history().replaceModelInBackground(record);
    history().replaceModelInBackground(comic("1", "A", "9"));
    record->setOrder("4");

    auto models = history().searchAllData();
    // The read sees both queued writes in their call order, so comic 1 ends up after comic 2.
    ASSERT_EQ(rows(models), "2:B 1:A");
    EXPECT_EQ(models[0]->order(), "3");
    EXPECT_EQ(models[1]->order(), "9");
}

TEST_F(HistoryTest, BackgroundWritesQueuedBeforeARestartAreKept)
{
    // Ids cycle through 1, 2, 0, so only three rows would remain, e.g. chapter 20 gives id "2"
    // with order "20".
    for (int chapter = 1; chapter <= 20; ++chapter) {
        history().replaceModelInBackground(comic(std::to_string(chapter % 3), "C" + std::to_string(chapter % 3),
                                                 std::to_string(chapter)));
    }
    history().removeAllObject();
    history().replaceModelInBackground(comic("7", "G", "2"));

    restart();

    // Only G survives, so the clear ran after the twenty queued replaces and before G.
    EXPECT_EQ(rows(history().searchAllData()), "7:G");
}

// A process killed right after its writes were committed (no orderly close, no checkpoint of
// the log) leaves every one of them for the next start.
TEST_F(HistoryTest, AKilledProcessLosesNoCommittedRow)
{
    restart();
    // The child writes synchronously and in the background, waits for the writes, then kills
    // itself with SIGKILL so no destructor or close runs. _exit(1) is reached only if the kill
    // returns.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto& store = LKHistoryManager::shareDefault();
        store.replaceModel(comic("1", "A", "5"));
        store.insertModel(comic("2", "B"));
        store.replaceModelInBackground(comic("3", "C", "8"));
        store.dataBase()->waitForWrites();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The parent checks the child died by a signal, then reads all three rows, the background one
    // with its order 8.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto models = history().searchAllData();
    ASSERT_EQ(rows(models), "1:A 2:B 3:C");
    EXPECT_EQ(models[2]->order(), "8");
}

} // namespace
