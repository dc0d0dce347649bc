// Behaviour the history and the favourites share, run against both stores.
#include "StoreTestSupport.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <fstream>

namespace {

using storetest::comic;
using storetest::rows;
using storetest::StoreTest;

// Maps each store type to the database file name and table name the tests expect. The primary
// template has no definition, so naming any other type fails to compile.
template <class Store>
struct StoreFile;
template <>
struct StoreFile<LKHistoryManager> {
    static constexpr const char* name = "LKHistory.db";
    static constexpr const char* table = "History";
};
template <>
struct StoreFile<LKCollectionManager> {
    static constexpr const char* name = "LKCollection.db";
    static constexpr const char* table = "Collection";
};

template <class Store>
class ComicStores : public storetest::StoreTest {
protected:
    // Both stores are reached only through their shared instance.
    static Store& store() { return Store::shareDefault(); }
    static std::filesystem::path file()
    {
        return foundation::Sandbox::documentsDirectory() / StoreFile<Store>::name;
    }
};

using Stores = testing::Types<LKHistoryManager, LKCollectionManager>;
// Every TYPED_TEST below runs once for each of the two store types.
TYPED_TEST_SUITE(ComicStores, Stores);

TYPED_TEST(ComicStores, AnEmptyStoreAnswersEmptyAndMakesItsFile)
{
    auto& store = this->store();

    // The file exists after the first access even though nothing has been written.
    EXPECT_EQ(store.dataBase()->path(), this->file());
    EXPECT_TRUE(std::filesystem::is_regular_file(this->file()));
    EXPECT_TRUE(store.searchAllData().empty());
    EXPECT_FALSE(store.containsModelWithName("云端剑"));
    // Deleting a name that has no rows still answers true, while a store whose file cannot be
    // opened answers false, so true reports that the delete ran, not that rows went.
    EXPECT_TRUE(store.deleteModelWithName("云端剑"));
    EXPECT_TRUE(store.searchAllData().empty());
}

TYPED_TEST(ComicStores, RowsComeBackInInsertOrderWithEveryFieldAndNilKept)
{
    auto& store = this->store();
    auto full = comic("7", "云端剑");
    // The chapter set here is not stored: the read-back model has no chapters.
    full->setChapter({std::make_shared<LKChapterModel>()});
    auto sparse = std::make_shared<LKComicModel>();
    sparse->setComic_id("3");
    sparse->setName("竹林书生");
    // Only id, name and an empty author are set, so the read-back shows unset fields as empty
    // optionals while "" stays "".
    sparse->setAuthor("");

    ASSERT_TRUE(store.insertModel(full));
    ASSERT_TRUE(store.insertModel(sparse));
    auto models = store.searchAllData();

    // Going by the expected strings, rows renders each model as id:name, joined by spaces.
    ASSERT_EQ(rows(models), "7:云端剑 3:竹林书生");
    EXPECT_EQ(models[0]->icon(), "http://127.0.0.1/cover/7.jpg");
    EXPECT_EQ(models[0]->author(), "作者7");
    EXPECT_EQ(models[0]->theme(), "热血");
    EXPECT_EQ(models[0]->region(), "日本");
    EXPECT_EQ(models[0]->ranking(), "10");
    EXPECT_EQ(models[0]->introduction(), "简介");
    EXPECT_EQ(models[0]->state(), "连载中");
    EXPECT_TRUE(models[0]->chapter().empty());
    EXPECT_FALSE(models[1]->icon().has_value());
    EXPECT_FALSE(models[1]->state().has_value());
    EXPECT_EQ(models[1]->author(), std::optional<std::string>(""));
    // The store hands back new objects, not the pointer that was inserted.
    EXPECT_NE(models[0], full);
}

TYPED_TEST(ComicStores, AnInsertThatBreaksTheKeysFailsAndChangesNothing)
{
    auto& store = this->store();
    ASSERT_TRUE(store.insertModel(comic("5", "Old")));
    auto noId = comic("6", "NoId");
    noId->setComic_id(std::nullopt);
    auto noName = comic("7", "x");
    noName->setName(std::nullopt);

    // A repeated id fails whether the name changes or not, and so do a missing id, a missing name
    // and a null model.
    EXPECT_FALSE(store.insertModel(comic("5", "New")));
    EXPECT_FALSE(store.insertModel(comic("5", "Old")));
    EXPECT_FALSE(store.insertModel(noId));
    EXPECT_FALSE(store.insertModel(noName));
    EXPECT_FALSE(store.insertModel(nullptr));

    // The delete of "New" succeeds yet removes nothing, and row 5 keeps its first author, so no
    // failed insert touched it.
    EXPECT_TRUE(store.deleteModelWithName("New"));
    auto models = store.searchAllData();
    ASSERT_EQ(rows(models), "5:Old");
    EXPECT_EQ(models[0]->author(), "作者5");
}

TYPED_TEST(ComicStores, AFailedStatementLogsSQLitesMessageOnce)
{
    auto& store = this->store();
    ASSERT_TRUE(store.insertModel(comic("5", "Old")));
    foundation::LogCapture log;

    EXPECT_FALSE(store.insertModel(comic("5", "New")));

    const std::string text = log.text();
    // For the history store this is "sqlite error in LKHistory.db: ", and the find and rfind
    // comparison below checks that it appears exactly once.
    const std::string expected = std::string("sqlite error in ") + StoreFile<TypeParam>::name + ": ";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("UNIQUE constraint failed"), std::string::npos) << text;
    EXPECT_EQ(text.find(expected), text.rfind(expected)) << text;
}

TYPED_TEST(ComicStores, NamesMatchExactlyAndADeleteRemovesEveryRowOfTheName)
{
    auto& store = this->store();
    ASSERT_TRUE(store.insertModel(comic("1", "Same")));
    ASSERT_TRUE(store.insertModel(comic("2", "Other")));
    ASSERT_TRUE(store.insertModel(comic("3", "Same")));

    EXPECT_TRUE(store.containsModelWithName("Same"));
    // Matching is case-sensitive and does not trim, and an absent name matches nothing.
    EXPECT_FALSE(store.containsModelWithName("same"));
    EXPECT_FALSE(store.containsModelWithName("Same "));
    EXPECT_FALSE(store.containsModelWithName(std::nullopt));

    // Both rows named "Same" (ids 1 and 3) go, and the other row stays.
    EXPECT_TRUE(store.deleteModelWithName("Same"));
    EXPECT_EQ(rows(store.searchAllData()), "2:Other");
    EXPECT_FALSE(store.containsModelWithName("Same"));
}

TYPED_TEST(ComicStores, RowsOutliveARestart)
{
    ASSERT_TRUE(this->store().insertModel(comic("1", "A")));
    ASSERT_TRUE(this->store().insertModel(comic("2", "B")));

    this->restart();

    auto& reopened = this->store();
    // Rows return in their first order after the restart, and the primary key still rejects id 1.
    EXPECT_EQ(rows(reopened.searchAllData()), "1:A 2:B");
    EXPECT_TRUE(reopened.insertModel(comic("3", "C")));
    EXPECT_FALSE(reopened.insertModel(comic("1", "A")));
    EXPECT_EQ(rows(reopened.searchAllData()), "1:A 2:B 3:C");
}

TYPED_TEST(ComicStores, OneConnectionStaysOpenOverAWriteAheadLog)
{
    auto& store = this->store();
    ASSERT_TRUE(store.insertModel(comic("1", "A")));
    EXPECT_TRUE(store.containsModelWithName("A"));
    EXPECT_TRUE(store.dataBase()->isOpen());

    // Another connection sees the committed row while the store's connection is open.
    SQLite::Database other(this->file().string());
    // journal_mode answers "wal" and the table holds the one committed row.
    EXPECT_EQ(other.execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(other.execAndGet("SELECT count(*) FROM " + std::string(StoreFile<TypeParam>::table)).getInt(), 1);
}

TYPED_TEST(ComicStores, ADocumentsFolderThatIsAFileGivesEmptyAnswers)
{
    const auto documents = foundation::Sandbox::documentsDirectory();
    std::filesystem::remove_all(documents);
    // A regular file now sits where the documents folder should be, so the database cannot be
    // created there.
    std::ofstream(documents) << "not a folder";

    auto& store = this->store();

    EXPECT_FALSE(store.insertModel(comic("1", "A")));
    EXPECT_TRUE(store.searchAllData().empty());
    EXPECT_FALSE(store.containsModelWithName("A"));
    EXPECT_FALSE(store.deleteModelWithName("A"));
    // The store leaves the stray file exactly as written.
    EXPECT_EQ(foundation::readFile(documents), "not a folder");
}

TYPED_TEST(ComicStores, AFileThatIsNotADatabaseIsLeftAsItIs)
{
    // 4096 copies of one byte: long enough to fill a page, but not a SQLite header.
    const std::string garbage(4096, '\x5a');
    ASSERT_TRUE(foundation::writeFileAtomically(this->file(), garbage));

    auto& store = this->store();

    EXPECT_FALSE(store.insertModel(comic("1", "A")));
    EXPECT_TRUE(store.searchAllData().empty());
    EXPECT_FALSE(store.containsModelWithName("A"));
    EXPECT_FALSE(store.deleteModelWithName("A"));
    // The file is read back byte for byte unchanged.
    EXPECT_EQ(foundation::readFile(this->file()), garbage);
}

TEST_F(StoreTest, FavouritesKeepNoChapterPosition)
{
    // The third argument of comic is the chapter order, as the history tests show.
    ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(comic("1", "A", "4")));

    auto models = LKCollectionManager::shareDefault().searchAllData();

    ASSERT_EQ(models.size(), 1u);
    EXPECT_FALSE(models[0]->order().has_value());
}

TEST_F(StoreTest, TheTwoStoresKeepSeparateFiles)
{
    ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(comic("1", "A", "2")));
    ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(comic("2", "B")));

    // Each store sees only its own row.
    EXPECT_EQ(rows(LKHistoryManager::shareDefault().searchAllData()), "1:A");
    EXPECT_EQ(rows(LKCollectionManager::shareDefault().searchAllData()), "2:B");
}

} // namespace
