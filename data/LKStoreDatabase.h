#pragma once

#include <filesystem>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

// A store's database: one SQLite file, opened for a statement and closed again after it.
// Every statement takes its values as positional arguments, nil bound as NULL, and any
// failure (a file that cannot be opened, a broken statement, a violated constraint) is an
// answer of false, never an exception, and is logged once with SQLite's own message.
class LKStoreDatabase {
public:
    using Arguments = std::vector<std::optional<std::string>>;

    // The text of one column of the current row, by name; nil for NULL or an unknown column.
    class Row {
    public:
        explicit Row(SQLite::Statement& statement) : m_statement(statement) {}
        std::optional<std::string> text(const char* column) const;

    private:
        SQLite::Statement& m_statement;
    };

    explicit LKStoreDatabase(std::filesystem::path path);
    ~LKStoreDatabase();
    LKStoreDatabase(const LKStoreDatabase&) = delete;
    LKStoreDatabase& operator=(const LKStoreDatabase&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    bool isOpen() const { return m_connection != nullptr; }

    // Opens the file, creating it when missing; nothing to do when it is open already.
    bool open();
    void close();

    // Runs one statement that yields no rows.
    bool executeUpdate(const std::string& sql, const Arguments& arguments = {});
    // Runs a query and hands every row, in the order SQLite returns them, to `row`.
    bool executeQuery(const std::string& sql, const std::function<void(const Row&)>& row);
    // Runs `work` in one transaction, committed when `work` answers true and rolled back
    // otherwise, so that either all of its statements take effect or none does.
    bool inTransaction(const std::function<bool()>& work);

private:
    // Logs the error of the statement that failed and answers false.
    bool failed(const std::exception& error) const;

    std::filesystem::path m_path;
    std::unique_ptr<SQLite::Database> m_connection;
};
