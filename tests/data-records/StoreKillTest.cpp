#include "KilledChild.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/UserDefaults.h"
#include "support/KillSeed.h"
#include "support/TestEnvironment.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Killed this many times, each a random moment of up to kMaxLifeMs after it started or, every
// other time, after its first round of writes (a sanitizer build starts slowly, a busy disk
// syncs slowly): a few seconds in all.
constexpr int kRounds = 30;
constexpr int kMaxLifeMs = 60;
constexpr int kStartTimeoutMs = 20000;

// What the writer said it had written before it died.
struct Acknowledged {
    std::set<std::string> history;
    std::set<std::string> favourites;
    std::map<std::string, long> defaults; // key -> the last index written under it
    long count = 0;
    long lastIndex = -1;
};

// Runs the writer from `first` and kills it `lifeMs` after it started, or after it acknowledged
// its first round of writes (the default comes last); answers how it ended.
int runAndKill(const fs::path& home, long first, int lifeMs, bool afterFirstRound, Acknowledged& acknowledged)
{
    killtest::KilledChild writer({LUMEKO_STORE_WRITER, home.string(), std::to_string(first)});
    if (!writer.started()) return -1;
    auto firstRoundDone = [](const std::string& output) {
        return output.rfind("d ", 0) == 0 || output.find("\nd ") != std::string::npos;
    };
    if (afterFirstRound) writer.readUntil(firstRoundDone, kStartTimeoutMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs));
    int status = writer.kill();
    std::istringstream lines(writer.output());
    for (std::string line; std::getline(lines, line);) {
        if (lines.eof()) break; // a line without its end was never a whole acknowledgement
        std::istringstream fields(line);
        std::string kind, key, value;
        fields >> kind >> key >> value;
        ++acknowledged.count;
        if (kind == "h") acknowledged.history.insert("h" + key);
        if (kind == "f") acknowledged.favourites.insert("f" + key);
        if (kind == "d") acknowledged.defaults[key] = std::stol(value);
        acknowledged.lastIndex = std::max(acknowledged.lastIndex, std::stol(kind == "d" ? value : key));
    }
    return status;
}

// The comic ids of a store's table, after SQLite's own check of the whole file passed.
std::set<std::string> checkedIds(const fs::path& file, const std::string& table)
{
    // Read-write, as the next launch opens it: a killed writer leaves its log to be recovered.
    SQLite::Database database(file.string(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(database.execAndGet("PRAGMA integrity_check").getString(), "ok") << file;
    std::set<std::string> ids;
    // A kill between making the file and making the table leaves a file without the table.
    if (!database.tableExists(table)) return ids;
    SQLite::Statement query(database, "SELECT comic_id FROM " + table);
    while (query.executeStep()) ids.insert(query.getColumn(0).getString());
    return ids;
}

TEST(StoreKillTest, KillsAtRandomMomentsLoseNoAcknowledgedWriteAndLeaveEveryFileReadable)
{
    testsupport::TestEnvironment environment;
    const unsigned seed = testsupport::killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (LUMEKO_KILL_SEED repeats a run)");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> life(1, kMaxLifeMs);

    Acknowledged acknowledged;
    long first = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int status = runAndKill(environment.home(), first, life(random), round % 2 == 1, acknowledged);
        // The next run starts past the one index this run may have begun without acknowledging.
        first = std::max(first, acknowledged.lastIndex + 1) + 1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

        fs::path documents = environment.home() / "Documents";
        if (fs::exists(documents / "LKHistory.db")) {
            auto history = checkedIds(documents / "LKHistory.db", "History");
            for (const auto& id : acknowledged.history) EXPECT_TRUE(history.count(id)) << "history row " << id;
        }
        if (fs::exists(documents / "LKCollection.db")) {
            auto favourites = checkedIds(documents / "LKCollection.db", "Collection");
            for (const auto& id : acknowledged.favourites) EXPECT_TRUE(favourites.count(id)) << "favourite " << id;
        }
        if (acknowledged.defaults.empty()) continue;
        auto defaultsFile = foundation::UserDefaults::standard().filePath();
        auto text = foundation::readFile(defaultsFile);
        ASSERT_TRUE(text) << defaultsFile;
        auto defaults = foundation::JsonText::parse(*text);
        ASSERT_TRUE(defaults && defaults->is_object()) << *text;
        for (const auto& [key, index] : acknowledged.defaults) {
            // A value written after the last acknowledgement may already be there.
            auto value = defaults->value(key, std::string("-1"));
            EXPECT_GE(std::stol(value), index) << "default " << key;
        }
    }
    EXPECT_FALSE(acknowledged.history.empty());
    EXPECT_FALSE(acknowledged.defaults.empty());
}

} // namespace
