#include "data/LKStoreDatabase.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <exception>
#include <utility>

std::optional<std::string> LKStoreDatabase::Row::text(const char* column) const
{
    try {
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

LKStoreDatabase::~LKStoreDatabase() = default;

bool LKStoreDatabase::open()
{
    if (m_connection) {
        return true;
    }
    try {
        m_connection = std::make_unique<SQLite::Database>(m_path.string(),
                                                          SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        return true;
    } catch (const std::exception& error) {
        foundation::Log::format("cannot open %s: %s", m_path.c_str(), error.what());
        return false;
    }
}

void LKStoreDatabase::close()
{
    m_connection.reset();
}

bool LKStoreDatabase::executeUpdate(const std::string& sql, const Arguments& arguments)
{
    if (!m_connection) {
        return false;
    }
    try {
        SQLite::Statement statement(*m_connection, sql);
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
    if (!m_connection) {
        return false;
    }
    try {
        SQLite::Statement statement(*m_connection, sql);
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
    if (!m_connection) {
        return false;
    }
    try {
        // The transaction rolls back in its destructor unless it was committed.
        SQLite::Transaction transaction(*m_connection);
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
