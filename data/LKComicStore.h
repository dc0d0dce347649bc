#pragma once

#include "data/LKComicModel.h"
#include "data/LKStoreDatabase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the history and favourites stores share: one table of comic rows in one database
// file of the documents directory. Rows are found and deleted by the comic's name; the
// table's primary key is `comic_id`. The database stays open for the life of the store; every
// operation is called on the main thread, and writes whose answer nobody waits for may run on
// the database's background writer.
class LKComicStore {
public:
    LKComicStore(const LKComicStore&) = delete;
    LKComicStore& operator=(const LKComicStore&) = delete;

    // False when the record lacks `comic_id` or `name`, when its `comic_id` is stored
    // already (the stored row stays as it was) or when the database cannot be opened.
    bool insertModel(const std::shared_ptr<LKComicModel>& model);
    // A new record per row, in storage order (the row inserted last comes last), without
    // a chapter list; empty when the database cannot be read.
    std::vector<std::shared_ptr<LKComicModel>> searchAllData();
    bool containsModelWithName(const std::optional<std::string>& name);
    // Removes every row of exactly this name; true also when none matched.
    bool deleteModelWithName(const std::optional<std::string>& name);

    const std::shared_ptr<LKStoreDatabase>& dataBase() const { return m_dataBase; }
    void setDataBase(std::shared_ptr<LKStoreDatabase> dataBase) { m_dataBase = std::move(dataBase); }

    // The fixed statements of one table. `locationLog`, when set, is a printf format that
    // receives the database path once the store has worked it out.
    struct Table {
        const char* fileName;
        const char* create;
        const char* insert;
        const char* selectAll;
        const char* deleteByName;
        bool keepsChapterOrder;
        const char* locationLog;
    };

protected:
    // Works out the file's path in the documents directory, opens the database and makes
    // the table when it is missing.
    explicit LKComicStore(const Table& table);
    ~LKComicStore();

    std::shared_ptr<LKComicModel> firstModelWithName(const std::optional<std::string>& name);
    // The values of the insert statement, taken from the record at the time of the call.
    LKStoreDatabase::Arguments insertArguments(const LKComicModel& model) const;
    // The statements themselves, for callers that have opened the database already.
    bool runInsert(const LKStoreDatabase::Arguments& arguments);
    bool runDelete(const std::optional<std::string>& name);
    // Opens the database when it is not open yet (after the writes queued before) and runs `work`.
    bool withOpenDatabase(const std::function<bool()>& work);
    // Queues `work` for the database's background writer.
    void writeLater(std::function<void()> work);

private:
    std::shared_ptr<LKComicModel> modelFromRow(const LKStoreDatabase::Row& row) const;

    const Table& m_table;
    std::shared_ptr<LKStoreDatabase> m_dataBase;
};
