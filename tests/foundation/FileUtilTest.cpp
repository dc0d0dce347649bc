#include "platform/foundation/FileUtil.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace foundation;

TEST(FileUtilTest, AtomicWriteReplacesAndFailureKeepsTheOldFile)
{
    testsupport::TempHome home;
    auto path = home.path() / "a.json";
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_FALSE(writeFileAtomically(home.path() / "missing-dir" / "b.json", "x"));
    EXPECT_FALSE(readFile(home.path() / "missing-dir" / "b.json").has_value());
}

TEST(FileUtilTest, SizeAndRemoveContentsOfAFolder)
{
    testsupport::TempHome home;
    auto dir = home.path() / "cache";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a") << std::string(100, 'a');
    std::ofstream(dir / "sub" / "b") << std::string(23, 'b');
    EXPECT_EQ(directorySize(dir), 123u);
    EXPECT_EQ(directorySize(home.path() / "none"), 0u);
    EXPECT_TRUE(removeDirectoryContents(dir));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(directorySize(dir), 0u);
}
