#include "data/LKCollectionManager.h"

#include <memory>
#include <mutex>

namespace {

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

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<LKCollectionManager>& sharedInstance()
{
    static std::unique_ptr<LKCollectionManager> instance;
    return instance;
}

} // namespace

LKCollectionManager& LKCollectionManager::shareDefault()
{
    std::lock_guard lock(sharedMutex());
    auto& instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<LKCollectionManager>();
    }
    return *instance;
}

void LKCollectionManager::resetShared()
{
    std::lock_guard lock(sharedMutex());
    sharedInstance().reset();
}

LKCollectionManager::LKCollectionManager() : LKComicStore(kCollectionTable) {}
