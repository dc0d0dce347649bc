/*
 * Describes the favourites table for LKComicStore and reaches the shared LKCollectionManager
 * through the current environment, which holds it as a service; resetShared clears that slot.
 */
#include "data/LKCollectionManager.h"

#include "platform/foundation/Environment.h"

#include <memory>
#include <mutex>

namespace {

// Nine columns and nine placeholders: with keepsChapterOrder false, insertArguments passes exactly
// nine values, and no path is logged.
const LKComicStore::Table kCollectionTable{
    "LKCollection.db",
    "CREATE TABLE IF NOT EXISTS Collection (comic_id text PRIMARY KEY NOT NULL,name text NOT NULL,icon text ,"
    "author text ,theme text ,region text ,ranking text ,introduction text ,state text)",
    "INSERT INTO Collection (comic_id, name, icon, author, theme, region, ranking, introduction, state) "
    "VALUES (?,?,?,?,?,?,?,?,?)",
    "SELECT * FROM Collection",
    "DELETE FROM Collection where name = ?",
    false,
    nullptr,
};

} // namespace

LKCollectionManager& LKCollectionManager::shareDefault()
{
    return *foundation::Environment::current().service<LKCollectionManager>();
}

void LKCollectionManager::resetShared()
{
    foundation::Environment::current().set<LKCollectionManager>(nullptr);
}

// The store keeps only a reference to the table, which lasts because it lives at namespace scope.
LKCollectionManager::LKCollectionManager() : LKComicStore(kCollectionTable) {}
