#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "support/TempHome.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using foundation::Settings;

class SettingsTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment environment;
};

TEST_F(SettingsTest, FileThenCommandLineOverrideTheDefaults)
{
    auto file = environment.home() / "settings.json";
    std::ofstream(file) << R"({"serverBaseURL": "http://127.0.0.1:9000", "videoListImei": 123, "weiboAppSecret": "s3cr3t"})";
    auto& settings = Settings::shared();
    auto rest = settings.applyArguments({"--settings=" + file.string(), "--articleHost=http://127.0.0.1:9001", "--fresh", "x"});
    EXPECT_EQ(rest, (std::vector<std::string>{"--fresh", "x"}));
    EXPECT_EQ(settings.value(Settings::kServerBaseURL), "http://127.0.0.1:9000");
    EXPECT_EQ(settings.value(Settings::kArticleHost), "http://127.0.0.1:9001");
    EXPECT_EQ(settings.value(Settings::kVideoListImei), "123");
    EXPECT_EQ(settings.value(Settings::kWeiboAppSecret), "s3cr3t");
    EXPECT_EQ(settings.value("no such key"), "");
}

TEST_F(SettingsTest, ABrokenFileIsReportedWithoutItsContents)
{
    auto file = environment.home() / "settings.json";
    std::ofstream(file) << R"({"weiboAppSecret": "s3cr3t-value")";
    foundation::LogCapture log;
    EXPECT_FALSE(Settings::shared().loadFile(file.string()));
    EXPECT_FALSE(log.contains("s3cr3t-value"));
    EXPECT_FALSE(Settings::shared().loadFile((environment.home() / "missing.json").string()));
}

TEST_F(SettingsTest, SecretsHaveNoBuiltInValue)
{
    for (const char* key : {Settings::kShareAppKey, Settings::kWeChatAppSecret, Settings::kQQAppKey, Settings::kWeiboAppSecret}) {
        EXPECT_TRUE(Settings::isSecret(key));
        EXPECT_EQ(Settings::shared().value(key), "") << key;
    }
    EXPECT_FALSE(Settings::isSecret(Settings::kServerBaseURL));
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
        EXPECT_EQ(foundation::Sandbox::documentsDirectory(), home.path() / "Documents");
        EXPECT_EQ(foundation::Sandbox::cachesDirectory(), home.path() / "Library" / "Caches");
    }
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}
