/*
 * Wraps one SQLite file in a connection guarded by a recursive mutex, keeps one prepared statement
 * per SQL text, and turns each SQLiteCpp exception into a logged false. Updates, queries and
 * transactions run under that mutex on the caller's thread. writeLater puts work on a
 * single-thread queue that opens the file if needed and then takes the same mutex. Because the
 * mutex is recursive, work inside inTransaction or a queued write can call executeUpdate and
 * executeQuery again on the same thread.
 */
#include "data/LKStoreDatabase.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <exception>
#include <utility>

namespace {

// Leaves a statement ready for its next use and holding no lock on the file.
class StatementUse {
public:
    explicit StatementUse(SQLite::Statement& statement) : m_statement(statement) {}
    // Runs however the use ends, on success or on an exception. reset ends stepping, and
    // clearBindings sets every parameter back to NULL, so a later call with fewer arguments does
    // not inherit values from this one.
    ~StatementUse()
    {
        try {
            m_statement.reset();
            m_statement.clearBindings();
        } catch (const std::exception&) {
            // The error was the statement's answer already.
        }
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    SQLite::Statement& m_statement;
};

} // namespace

std::optional<std::string> LKStoreDatabase::Row::text(const char* column) const
{
    try {
        // getColumn by name throws for a name not in the result; the throw is caught below.
        SQLite::Column value = m_statement.getColumn(column);
        if (value.isNull()) {
            return std::nullopt;
        }
        return value.getString();
    } catch (const std::exception&) {
        // A table made by an older build may lack a column; its field is then nil.
        return std::nullopt;
    }
}

LKStoreDatabase::LKStoreDatabase(std::filesystem::path path) : m_path(std::move(path)) {}

LKStoreDatabase::~LKStoreDatabase()
{
    // Draining first keeps a queued write from running against a closed connection or reopening
    // it.
    m_writer.waitIdle();
    close();
}

bool LKStoreDatabase::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_connection != nullptr;
}

bool LKStoreDatabase::open()
{
    // Writes queued earlier finish before the open happens.
    waitForWrites();
    std::lock_guard lock(m_mutex);
    return openLocked();
}

bool LKStoreDatabase::openLocked()
{
    if (m_connection) {
        return true;
    }
    try {
        auto connection = std::make_unique<SQLite::Database>(m_path.string(), SQLite::OPEN_READWRITE |
                                                                                  SQLite::OPEN_CREATE);
        // Reading the journal mode back also proves the file is a database.
        connection->exec("PRAGMA journal_mode=WAL");
        connection->exec("PRAGMA synchronous=NORMAL");
        m_connection = std::move(connection);
        return true;
    } catch (const std::exception& error) {
        foundation::Log::format("cannot open %s: %s", m_path.c_str(), error.what());
        return false;
    }
}

void LKStoreDatabase::close()
{
    std::lock_guard lock(m_mutex);
    // Statements are finalized before their connection closes.
    m_statements.clear();
    m_connection.reset();
}

SQLite::Statement& LKStoreDatabase::prepared(const std::string& sql)
{
    // operator[] adds an empty slot for new SQL. A failed prepare erases that slot, so no null
    // entry stays in the map. Callers hold the mutex and have checked the connection.
    auto& statement = m_statements[sql];
    if (!statement) {
        try {
            statement = std::make_unique<SQLite::Statement>(*m_connection, sql);
        } catch (...) {
            m_statements.erase(sql);
            throw;
        }
    }
    return *statement;
}

bool LKStoreDatabase::executeUpdate(const std::string& sql, const Arguments& arguments)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection) {
        return false;
    }
    try {
        SQLite::Statement& statement = prepared(sql);
        const StatementUse use(statement);
        // SQLite parameters count from 1. For example, arguments {"a", nullopt} bind "a" to ?1 and
        // NULL to ?2.
        int index = 1;
        for (const auto& argument : arguments) {
            if (argument) {
                statement.bind(index, *argument);
            } else {
                statement.bind(index);
            }
            ++index;
        }
        statement.exec();
        return true;
    } catch (const std::exception& error) {
        return failed(error);
    }
}

bool LKStoreDatabase::executeQuery(const std::string& sql, const std::function<void(const Row&)>& row)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection) {
        return false;
    }
    try {
        SQLite::Statement& statement = prepared(sql);
        const StatementUse use(statement);
        // The same Row wraps the statement for every step, so the callback must read its columns
        // before returning; after that it would see the next row.
        const Row current(statement);
        while (statement.executeStep()) {
            row(current);
        }
        return true;
    } catch (const std::exception& error) {
        return failed(error);
    }
}

bool LKStoreDatabase::inTransaction(const std::function<bool()>& work)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection) {
        return false;
    }
    try {
        // The transaction rolls back in its destructor unless it was committed.
        SQLite::Transaction transaction(*m_connection);
        // Work runs with the mutex held, so its own statements relock it on this thread. A false
        // or a std::exception from work leaves the transaction uncommitted.
        if (!work()) {
            return false;
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        return failed(error);
    }
}

bool LKStoreDatabase::failed(const std::exception& error) const
{
    // SQLiteCpp's exception carries the message SQLite gave for the failing statement.
    foundation::Log::format("sqlite error in %s: %s", m_path.filename().c_str(), error.what());
    return false;
}

void LKStoreDatabase::writeLater(std::function<void()> work)
{
    // The task opens the connection if it is closed, so a write queued after close reopens the
    // file. When opening fails, the work is dropped, and openLocked has already logged the
    // failure.
    m_writer.async([this, work = std::move(work)] {
        std::lock_guard lock(m_mutex);
        if (openLocked()) {
            work();
        }
    });
}

void LKStoreDatabase::waitForWrites()
{
    m_writer.waitIdle();
}
