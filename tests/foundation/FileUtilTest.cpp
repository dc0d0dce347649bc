#include "platform/foundation/FileUtil.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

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

TEST(FileUtilTest, AtomicNewFileNeverReplacesAndLeavesNoTemporaryFile)
{
    testsupport::TempHome home;
    auto path = home.path() / "picture.png";
    EXPECT_FALSE(writeNewFileAtomically(path, "first"));
    EXPECT_EQ(writeNewFileAtomically(path, "second"), std::errc::file_exists);
    EXPECT_EQ(readFile(path), "first");
    EXPECT_TRUE(writeNewFileAtomically(home.path() / "missing-dir" / "b.png", "x"));
    std::size_t entries = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (entry.is_regular_file()) ++entries;
    }
    EXPECT_EQ(entries, 1u) << "only the first picture is left";
}

TEST(FileUtilTest, APrivateFileIsNeverReadableByOthers)
{
    testsupport::TempHome home;
    auto path = home.path() / "private.json";
    // Over an existing readable file too: the rename brings the new file's mode along.
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_TRUE(writeFileAtomically(path, "secret", 0600));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path), "secret");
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

TEST(FileUtilTest, ListingStaysInsideTheFolderAndSizesCountRegularFilesOnly)
{
    testsupport::TempHome home;
    auto dir = home.path() / "cache";
    auto outside = home.path() / "outside";
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(outside);
    std::ofstream(dir / "a") << std::string(10, 'a');
    std::ofstream(dir / "sub" / "b") << std::string(5, 'b');
    std::ofstream(outside / "big") << std::string(1000, 'x');
    std::filesystem::create_directory_symlink(outside, dir / "link");

    auto entries = listEntriesRecursively(dir);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "link", "sub", "sub/b"}));
    EXPECT_TRUE(listEntriesRecursively(home.path() / "none").empty());

    EXPECT_EQ(regularFileSize(dir / "a"), 10u);
    EXPECT_EQ(regularFileSize(dir / "link"), 0u) << "a link is not followed";
    EXPECT_EQ(regularFileSize(dir / "sub"), 0u);
    EXPECT_EQ(regularFileSize(dir / "gone"), 0u);
}
