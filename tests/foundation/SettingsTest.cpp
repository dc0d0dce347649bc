/*
 * Tests the settings store. A key has its built-in default until a settings file or a command-line
 * option sets it; options the store knows are consumed and the others are handed back. reset
 * returns keys to their defaults, and a snapshot keeps the values of its moment. Reads on one
 * thread and writes on another see whole values. A broken file is refused without its contents
 * reaching the log, and the sandbox home is the XDG data folder plus the bundle identifier.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "support/TempHome.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

using foundation::Settings;
using foundation::SettingKey;

namespace {

// Keys as a layer above declares its own.
constexpr SettingKey kServer{"serverBaseURL", "http://127.0.0.1:18080"};
constexpr SettingKey kHost{"articleHost", "http://127.0.0.1:18081"};
constexpr SettingKey kImei{"videoListImei", "000000000000000"};
constexpr SettingKey kSecret{"weiboAppSecret", "", true};

} // namespace

class SettingsTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment environment;
};

TEST_F(SettingsTest, FileThenCommandLineOverrideTheDefaults)
{
    auto file = environment.home() / "settings.json";
    // videoListImei is the number 123 here and is read back as the text "123".
    std::ofstream(file) << R"({"serverBaseURL": "http://127.0.0.1:9000", "videoListImei": 123, "weiboAppSecret": "s3cr3t"})";
    auto& settings = Settings::shared();
    // --settings= loads the file and --articleHost= sets that key; --fresh and x are not known and
    // come back in their order.
    auto rest = settings.applyArguments({"--settings=" + file.string(), "--articleHost=http://127.0.0.1:9001", "--fresh", "x"});
    EXPECT_EQ(rest, (std::vector<std::string>{"--fresh", "x"}));
    EXPECT_EQ(settings.value(kServer), "http://127.0.0.1:9000");
    EXPECT_EQ(settings.value(kHost), "http://127.0.0.1:9001");
    EXPECT_EQ(settings.value(kImei), "123");
    EXPECT_EQ(settings.value(kSecret), "s3cr3t");
    // A name with no key and no default gives empty text.
    EXPECT_EQ(settings.value("no such key"), "");
}

TEST_F(SettingsTest, AKeyHasItsBuiltInValueUntilSetAndAgainAfterAReset)
{
    auto& settings = Settings::shared();
    EXPECT_EQ(settings.value(kImei), "000000000000000");
    // find reports only values that were set, so a key still on its default gives nothing.
    EXPECT_FALSE(settings.find(kImei.name).has_value()) << "a built-in value is not a set one";
    settings.set(kImei, "");
    EXPECT_EQ(settings.value(kImei), "") << "an empty text set is a value";
    settings.reset();
    EXPECT_EQ(settings.value(kImei), "000000000000000");
    // reset also keeps built-in keys such as the bundle identifier at their defaults.
    EXPECT_EQ(settings.value(Settings::kBundleIdentifier), "com.lumeko.comic");
}

TEST_F(SettingsTest, ASnapshotKeepsItsValuesWhileTheSettingsChange)
{
    auto& settings = Settings::shared();
    settings.set(kHost, "http://127.0.0.1:1");
    auto before = settings.snapshot();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // A worker keeps reading while the main thread keeps setting: every read sees one whole
    // value, never a half-written one.
    std::thread reader([&] {
        while (!done) {
            auto value = Settings::shared().value(kHost);
            // Any value other than the two being written counts as torn.
            if (value != "http://127.0.0.1:1" && value != "http://127.0.0.1:2") ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i) settings.set(kHost, i % 2 ? "http://127.0.0.1:1" : "http://127.0.0.1:2");
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    // The snapshot was taken before the loop, while the value was :1, and later writes must not
    // reach it.
    EXPECT_EQ(before.value(kHost), "http://127.0.0.1:1") << "the snapshot is of its moment";
}

TEST_F(SettingsTest, ABrokenFileIsReportedWithoutItsContents)
{
    auto file = environment.home() / "settings.json";
    std::ofstream(file) << R"({"weiboAppSecret": "s3cr3t-value")";
    foundation::LogCapture log;
    EXPECT_FALSE(Settings::shared().loadFile(file.string()));
    // Only the absence of the value from the captured log is checked.
    EXPECT_FALSE(log.contains("s3cr3t-value"));
    // A missing file is refused as well.
    EXPECT_FALSE(Settings::shared().loadFile((environment.home() / "missing.json").string()));
}

TEST_F(SettingsTest, HomeDefaultsToTheDataFolderOfTheBundle)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/lumeko-xdg", 1);
    foundation::Sandbox::setHome({});
    EXPECT_EQ(foundation::Sandbox::home(), std::filesystem::path("/tmp/lumeko-xdg/com.lumeko.comic"));
    {
        testsupport::TempHome home;
        // TempHome points the sandbox at a temporary folder; documents and caches are built under
        // it.
        EXPECT_EQ(foundation::Sandbox::documentsDirectory(), home.path() / "Documents");
        EXPECT_EQ(foundation::Sandbox::cachesDirectory(), home.path() / "Library" / "Caches");
    }
    // Restores or removes the variable as it was found, since the environment belongs to the whole
    // process.
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}
