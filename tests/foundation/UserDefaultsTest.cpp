/*
 * Tests the persisted store of user preferences. Each test gets a fresh environment, and reload
 * reads the file back as a later launch would. An empty string is kept as a value, removed keys
 * stay absent, and writes replace the file whole. A corrupt file reads as empty and stays on disk
 * until the next write. An unwritable folder leaves values in memory, and text that is not UTF-8
 * is stored with replacement characters.
 */
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using foundation::UserDefaults;

TEST(UserDefaultsTest, ValuesSurviveAReload)
{
    testsupport::TestEnvironment environment;
    auto& defaults = UserDefaults::standard();
    EXPECT_FALSE(defaults.stringForKey("FirstLoading").has_value());
    defaults.setString("FirstLoading", "NotFirstLoading");
    defaults.setString("userName", "");
    defaults.setString("userIcon", "http://127.0.0.1/a.png");
    defaults.removeObjectForKey("userIcon");

    defaults.reload(); // as a later launch would read it
    EXPECT_EQ(defaults.stringForKey("FirstLoading"), "NotFirstLoading");
    // An empty text is a value, not the absence of one.
    EXPECT_EQ(defaults.stringForKey("userName"), "");
    EXPECT_FALSE(defaults.stringForKey("userIcon").has_value());
}

TEST(UserDefaultsTest, WritesReplaceTheFileWholeAndLeaveNoTemporaries)
{
    testsupport::TestEnvironment environment;
    auto& defaults = UserDefaults::standard();
    // Twenty writes of a kilobyte each; afterwards the preferences folder must hold only the one
    // file, with no temporaries left beside it.
    for (int i = 0; i < 20; ++i) defaults.setString("k" + std::to_string(i), std::string(1000, 'x'));
    auto dir = defaults.filePath().parent_path();
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(UserDefaultsTest, CorruptFileStartsEmptyWithOneWarningAndIsKeptUntilTheNextWrite)
{
    testsupport::TestEnvironment environment;
    auto& defaults = UserDefaults::standard();
    auto path = defaults.filePath();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "{\"FirstLoading\": \"x\""; // cut off mid-write by an older program
    defaults.reload();

    // The capture starts after reload and must end up with exactly one line across both reads, so
    // the warning is not repeated.
    foundation::LogCapture log;
    EXPECT_FALSE(defaults.stringForKey("FirstLoading").has_value());
    EXPECT_FALSE(defaults.stringForKey("other").has_value());
    // Reading leaves the corrupt file as it was.
    EXPECT_EQ(foundation::readFile(path), "{\"FirstLoading\": \"x\"");
    auto text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

    // The next write replaces the corrupt file, and a reload finds the new value.
    defaults.setString("a", "b");
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("a"), "b");
}

TEST(UserDefaultsTest, UnwritableHomeKeepsValuesInMemory)
{
    testsupport::TestEnvironment environment;
    auto& defaults = UserDefaults::standard();
    auto prefs = defaults.filePath().parent_path();
    std::filesystem::remove_all(prefs);
    // A plain file takes the folder's place, so the folder cannot be made.
    std::ofstream(prefs.string()) << "a file where the folder should be";
    foundation::LogCapture log;
    defaults.setString("FirstLoading", "NotFirstLoading");
    EXPECT_EQ(defaults.stringForKey("FirstLoading"), "NotFirstLoading");
    // synchronize reports the failed write while the value stays readable from memory.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(log.contains("cannot write"));
}

TEST(UserDefaultsTest, AValueThatIsNotUtf8IsKeptWithReplacementsAndNeverStopsLaterWrites)
{
    testsupport::TestEnvironment environment;
    auto& defaults = UserDefaults::standard();
    ASSERT_NO_THROW(defaults.setString("userName", "name \xe6\xbc"));
    defaults.setString("FirstLoading", "NotFirstLoading");
    EXPECT_TRUE(defaults.synchronize());

    // The cut two-byte sequence becomes two replacement characters, the same as validUtf8 gives.
    const std::string kept = "name \xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(defaults.stringForKey("userName"), kept) << "memory holds what the file holds";
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("userName"), kept);
    EXPECT_EQ(defaults.stringForKey("FirstLoading"), "NotFirstLoading");
}
