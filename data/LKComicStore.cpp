/*
 * Runs every operation of the comic-row stores over the Table it was given. The constructor opens
 * the database and creates the table; each later operation goes through withOpenDatabase. Records
 * leave as ordered arguments from insertArguments and return through modelFromRow, and both add
 * the chapter position only when keepsChapterOrder is set. A name lookup reads every row and scans
 * them in memory.
 */
#include "data/LKComicStore.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

LKComicStore::LKComicStore(const Table& table) : m_table(table)
{
    LK_ASSERT_MAIN_THREAD();
    // For example, "LKHistory.db" becomes the documents directory joined with that file name.
    const std::filesystem::path path = foundation::Sandbox::documentsDirectory() / m_table.fileName;
    if (m_table.locationLog) {
        // The format's %s receives the path; the favourites table leaves locationLog null, so
        // nothing is logged for it.
        foundation::Log::format(m_table.locationLog, path.c_str());
    }
    // A fresh home has no Documents folder yet, and SQLite does not make folders.
    foundation::Sandbox::ensureDirectories();
    m_dataBase = std::make_shared<LKStoreDatabase>(path);
    // The create statement runs only when this first open succeeds.
    if (m_dataBase->open()) {
        m_dataBase->executeUpdate(m_table.create);
    }
}

LKComicStore::~LKComicStore() = default;

bool LKComicStore::insertModel(const std::shared_ptr<LKComicModel>& model)
{
    LK_ASSERT_MAIN_THREAD();
    // A null record fails before the database is touched.
    if (!model) {
        return false;
    }
    return withOpenDatabase([&] { return runInsert(insertArguments(*model)); });
}

std::vector<std::shared_ptr<LKComicModel>> LKComicStore::searchAllData()
{
    LK_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<LKComicModel>> models;
    withOpenDatabase([&] {
        // The callback runs once per row, so rows come back in the order the query returns them.
        return m_dataBase->executeQuery(m_table.selectAll, [&](const LKStoreDatabase::Row& row) {
            models.push_back(modelFromRow(row));
        });
    });
    return models;
}

bool LKComicStore::containsModelWithName(const std::optional<std::string>& name)
{
    // Reads the whole table each time; a name without a value gives false without reading.
    return firstModelWithName(name) != nullptr;
}

bool LKComicStore::deleteModelWithName(const std::optional<std::string>& name)
{
    LK_ASSERT_MAIN_THREAD();
    return withOpenDatabase([&] { return runDelete(name); });
}

std::shared_ptr<LKComicModel> LKComicStore::firstModelWithName(const std::optional<std::string>& name)
{
    if (!name) {
        return nullptr;
    }
    // The first match in storage order wins, taken from a fresh copy of every row.
    for (auto& model : searchAllData()) {
        if (model->name() == name) {
            return model;
        }
    }
    return nullptr;
}

LKStoreDatabase::Arguments LKComicStore::insertArguments(const LKComicModel& model) const
{
    // The order must match the insert statement's column list; for History, a tenth value, order,
    // fills the chapterOrder placeholder.
    LKStoreDatabase::Arguments arguments{model.comic_id(), model.name(),   model.icon(),
                                         model.author(),   model.theme(),  model.region(),
                                         model.ranking(),  model.introduction(), model.state()};
    if (m_table.keepsChapterOrder) {
        arguments.push_back(model.order());
    }
    return arguments;
}

bool LKComicStore::runInsert(const LKStoreDatabase::Arguments& arguments)
{
    return m_dataBase->executeUpdate(m_table.insert, arguments);
}

bool LKComicStore::runDelete(const std::optional<std::string>& name)
{
    // The name is bound as the statement's only argument.
    return m_dataBase->executeUpdate(m_table.deleteByName, {name});
}

bool LKComicStore::withOpenDatabase(const std::function<bool()>& work)
{
    // Without a database, or when open fails, `work` never runs and the answer is false.
    if (!m_dataBase || !m_dataBase->open()) {
        return false;
    }
    return work();
}

void LKComicStore::writeLater(std::function<void()> work)
{
    // Without a database the work is dropped and never runs.
    if (m_dataBase) {
        m_dataBase->writeLater(std::move(work));
    }
}

std::shared_ptr<LKComicModel> LKComicStore::modelFromRow(const LKStoreDatabase::Row& row) const
{
    auto model = std::make_shared<LKComicModel>();
    model->setComic_id(row.text("comic_id"));
    model->setName(row.text("name"));
    model->setIcon(row.text("icon"));
    model->setAuthor(row.text("author"));
    model->setTheme(row.text("theme"));
    model->setRegion(row.text("region"));
    model->setRanking(row.text("ranking"));
    model->setIntroduction(row.text("introduction"));
    model->setState(row.text("state"));
    if (m_table.keepsChapterOrder) {
        // The column is chapterOrder while the record field is order.
        model->setOrder(row.text("chapterOrder"));
    }
    return model;
}
