/*
 * Sets up the reading-history store over LKComicStore with a table that keeps the chapter
 * position. Replacing deletes every row of the name and then inserts, inside one transaction,
 * either now or on the background writer. Clearing is always queued.
 */
#include "data/LKHistoryManager.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"

#include <mutex>

namespace {

// Ten columns and ten placeholders, since keepsChapterOrder adds order as the tenth argument; the
// last entry is the path log format.
const LKComicStore::Table kHistoryTable{
    "LKHistory.db",
    "CREATE TABLE IF NOT EXISTS History (comic_id text PRIMARY KEY NOT NULL,name text NOT NULL,icon text ,"
    "author text ,theme text ,region text ,ranking text ,introduction text ,state text, chapterOrder text)",
    "INSERT INTO History (comic_id, name, icon, author, theme, region, ranking, introduction, state, "
    "chapterOrder) VALUES (?,?,?,?,?,?,?,?,?,?)",
    "SELECT * FROM History",
    "DELETE FROM History where name = ?",
    true,
    "历史数据位置 %s",
};

} // namespace

LKHistoryManager& LKHistoryManager::shareDefault()
{
    return *foundation::Environment::current().service<LKHistoryManager>();
}

void LKHistoryManager::resetShared()
{
    foundation::Environment::current().set<LKHistoryManager>(nullptr);
}

LKHistoryManager::LKHistoryManager() : LKComicStore(kHistoryTable) {}

std::shared_ptr<LKComicModel> LKHistoryManager::ModelWithName(const std::optional<std::string>& name)
{
    return firstModelWithName(name);
}

void LKHistoryManager::removeAllObject()
{
    LK_ASSERT_MAIN_THREAD();
    // Runs later on the writer, through whatever database the store holds at that time.
    writeLater([this] { dataBase()->executeUpdate("delete  from History"); });
}

bool LKHistoryManager::replaceModel(const std::shared_ptr<LKComicModel>& model)
{
    LK_ASSERT_MAIN_THREAD();
    if (!model) {
        return false;
    }
    return withOpenDatabase([&] { return replaceRows(model->name(), insertArguments(*model)); });
}

void LKHistoryManager::replaceModelInBackground(const std::shared_ptr<LKComicModel>& model)
{
    LK_ASSERT_MAIN_THREAD();
    if (!model) {
        return;
    }
    // The name and arguments are captured now, so later edits to the record do not reach the
    // queued write.
    writeLater([this, name = model->name(), arguments = insertArguments(*model)] { replaceRows(name, arguments); });
}

bool LKHistoryManager::replaceRows(const std::optional<std::string>& name, const LKStoreDatabase::Arguments& arguments)
{
    // When the delete fails, && skips the insert; either false reaches inTransaction.
    return dataBase()->inTransaction([&] { return runDelete(name) && runInsert(arguments); });
}
