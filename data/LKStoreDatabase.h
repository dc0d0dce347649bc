#pragma once

#include "platform/foundation/GlobalQueue.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

// A store's database: one SQLite file behind one connection that stays open for the life of
// the store, in write-ahead-log mode with normal syncing, so that a commit costs a write to the
// log rather than several syncs of the file; a killed process keeps every committed row. Each
// statement is prepared once and reused. Every statement takes its values as positional
// arguments, nil bound as NULL, and any failure (a file that cannot be opened, a broken
// statement, a violated constraint) is an answer of false, never an exception, and is logged
// once with SQLite's own message.
//
// Writes a caller does not wait for go to one background thread, in the order they were asked
// for; every statement run from the caller's thread first waits for those, so reads and writes
// are seen in the order they were made.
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
    // Finishes the writes still queued before the connection closes.
    ~LKStoreDatabase();
    LKStoreDatabase(const LKStoreDatabase&) = delete;
    LKStoreDatabase& operator=(const LKStoreDatabase&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    bool isOpen() const;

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

    // Queues `work` for the background writer; it runs with the database opened.
    void writeLater(std::function<void()> work);
    // Blocks until every queued write has run.
    void waitForWrites();

private:
    bool openLocked();
    // Logs the error of the statement that failed and answers false.
    bool failed(const std::exception& error) const;
    SQLite::Statement& prepared(const std::string& sql);

    std::filesystem::path m_path;
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<SQLite::Database> m_connection;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
    foundation::GlobalQueue m_writer{1};
};
