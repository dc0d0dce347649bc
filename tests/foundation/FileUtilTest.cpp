/*
 * Tests foundation's file helpers on files under a fresh home for each test. writeFileAtomically
 * answers a bool and replaces whole files. writeNewFileAtomically and copyToNewFileAtomically
 * answer an error code that is empty on success, which is why success is written as EXPECT_FALSE,
 * and they never replace an existing file. Further tests cover the mode of a private file, folder
 * size, emptying and listing, and removing the temporaries of atomic writes whose writing process
 * is gone.
 */
#include "platform/foundation/FileUtil.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace foundation;

TEST(FileUtilTest, AtomicWriteReplacesAndFailureKeepsTheOldFile)
{
    testsupport::TestEnvironment environment;
    auto path = environment.home() / "a.json";
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_TRUE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readFile(path), "new");
    // A missing parent folder is not created; the write fails and makes no file.
    EXPECT_FALSE(writeFileAtomically(environment.home() / "missing-dir" / "b.json", "x"));
    EXPECT_FALSE(readFile(environment.home() / "missing-dir" / "b.json").has_value());
}

TEST(FileUtilTest, AtomicNewFileNeverReplacesAndLeavesNoTemporaryFile)
{
    testsupport::TestEnvironment environment;
    auto path = environment.home() / "picture.png";
    EXPECT_FALSE(writeNewFileAtomically(path, "first"));
    // The existing file wins and keeps its first contents.
    EXPECT_EQ(writeNewFileAtomically(path, "second"), std::errc::file_exists);
    EXPECT_EQ(readFile(path), "first");
    EXPECT_TRUE(writeNewFileAtomically(environment.home() / "missing-dir" / "b.png", "x"));
    std::size_t entries = 0;
    // Counting every regular file in the home proves that the failed writes left no temporary file
    // behind.
    for (auto& entry : std::filesystem::recursive_directory_iterator(environment.home())) {
        if (entry.is_regular_file()) ++entries;
    }
    EXPECT_EQ(entries, 1u) << "only the first picture is left";
}

TEST(FileUtilTest, ACopyIntoANewFileKeepsEveryByteNeverReplacesAndLeavesNoTemporaryFile)
{
    testsupport::TestEnvironment environment;
    // Several copy blocks and a piece, every byte value.
    std::string bytes;
    for (int i = 0; i < 200'003; ++i) bytes += static_cast<char>(i * 7);
    auto source = environment.home() / "downloaded";
    ASSERT_FALSE(writeNewFileAtomically(source, bytes));
    auto path = environment.home() / "album" / "IMG_1.png";
    std::filesystem::create_directory(path.parent_path());

    // The copy goes into a file that does not exist yet, so success is the empty error code.
    EXPECT_FALSE(copyToNewFileAtomically(source, path));
    EXPECT_EQ(readFile(path), bytes);
    ASSERT_TRUE(writeFileAtomically(source, "changed"));
    // The source now differs, yet the target keeps the bytes of the first copy.
    EXPECT_EQ(copyToNewFileAtomically(source, path), std::errc::file_exists);
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(copyToNewFileAtomically(environment.home() / "gone", path.parent_path() / "IMG_2.png"),
              std::errc::no_such_file_or_directory);
    EXPECT_TRUE(copyToNewFileAtomically(source, environment.home() / "missing-dir" / "IMG_3.png"));
    std::vector<std::string> left;
    // Only IMG_1.png: the failed copies made neither a target nor a temporary file in the album.
    for (auto& entry : std::filesystem::directory_iterator(path.parent_path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"IMG_1.png"});
}

TEST(FileUtilTest, APrivateFileIsNeverReadableByOthers)
{
    testsupport::TestEnvironment environment;
    auto path = environment.home() / "private.json";
    // Over an existing readable file too: the rename brings the new file's mode along.
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    // The 0600 mode is given here; the first write used the default mode.
    ASSERT_TRUE(writeFileAtomically(path, "secret", 0600));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the permission bits are compared, not the file-type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path), "secret");
}

TEST(FileUtilTest, SizeAndRemoveContentsOfAFolder)
{
    testsupport::TestEnvironment environment;
    auto dir = environment.home() / "cache";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a") << std::string(100, 'a');
    std::ofstream(dir / "sub" / "b") << std::string(23, 'b');
    // The size is summed recursively: 100 bytes in a plus 23 in sub/b.
    EXPECT_EQ(directorySize(dir), 123u);
    // A missing folder has size 0 and is not an error.
    EXPECT_EQ(directorySize(environment.home() / "none"), 0u);
    EXPECT_TRUE(removeDirectoryContents(dir));
    // The folder itself stays; only what is in it goes.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(directorySize(dir), 0u);
}

TEST(FileUtilTest, ListingStaysInsideTheFolderAndSizesCountRegularFilesOnly)
{
    testsupport::TestEnvironment environment;
    auto dir = environment.home() / "cache";
    auto outside = environment.home() / "outside";
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(outside);
    std::ofstream(dir / "a") << std::string(10, 'a');
    std::ofstream(dir / "sub" / "b") << std::string(5, 'b');
    std::ofstream(outside / "big") << std::string(1000, 'x');
    std::filesystem::create_directory_symlink(outside, dir / "link");

    auto entries = listEntriesRecursively(dir);
    std::sort(entries.begin(), entries.end());
    // The link is listed but not followed, so nothing from outside such as "link/big" appears.
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "link", "sub", "sub/b"}));
    EXPECT_TRUE(listEntriesRecursively(environment.home() / "none").empty());

    EXPECT_EQ(regularFileSize(dir / "a"), 10u);
    EXPECT_EQ(regularFileSize(dir / "link"), 0u) << "a link is not followed";
    // Folders and missing paths both count as 0.
    EXPECT_EQ(regularFileSize(dir / "sub"), 0u);
    EXPECT_EQ(regularFileSize(dir / "gone"), 0u);
}

TEST(FileUtilTest, OnlyTemporariesOfAtomicWritesWhoseWriterIsGoneAreRemoved)
{
    testsupport::TestEnvironment environment;
    // No process ever has an id past the kernel's limit of 2^22; this one is running.
    const std::string gone = "99999999";
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // Judging by these cases, a name is removed only in the form "<target>.tmp.<pid>.<counter>".
    // The target must not be empty, the pid must be numeric and not running, the counter must not
    // be empty, and nothing may follow it. So "a.tmp.x.1", a trailing ".", ".bak" and an empty
    // target all stay.
    const std::vector<Case> cases = {
        {"com.lumeko.comic.json.tmp." + gone + ".0", true},
        {"0123456789abcdef0123456789abcdef.tmp." + gone + ".17", true},
        {"com.lumeko.comic.json.tmp." + running + ".3", false},
        {"com.lumeko.comic.json", false},
        {"notes.tmp", false},
        {"a.tmp.x.1", false},
        {"a.tmp." + gone + ".", false},
        {"a.tmp." + gone + ".1.bak", false},
        {".tmp." + gone + ".1", false},
    };
    for (const auto& c : cases) std::ofstream(environment.home() / c.name) << "x";
    std::filesystem::create_directory(environment.home() / ("folder.tmp." + gone + ".1"));

    // Only the first two cases qualify; the one with the running pid is kept.
    EXPECT_EQ(removeStaleTemporaries(environment.home()), 2u);
    for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(environment.home() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::exists(environment.home() / ("folder.tmp." + gone + ".1"))) << "folders are not the writers'";
    // A missing folder removes nothing and reports 0.
    EXPECT_EQ(removeStaleTemporaries(environment.home() / "missing"), 0u);

    // In a folder of someone else's, only those of the files the caller writes there.
    for (const char* name : {"IMG_1.png", "holiday.png"}) std::ofstream(environment.home() / (name + (".tmp." + gone + ".2"))) << "x";
    // The filter is given the target name, the part before ".tmp.", and only temporaries it
    // accepts are removed.
    auto ours = [](std::string_view target) { return target.starts_with("IMG_"); };
    // Of the two stale temporaries, only IMG_1.png's passes the filter.
    EXPECT_EQ(removeStaleTemporaries(environment.home(), ours), 1u);
    EXPECT_FALSE(std::filesystem::exists(environment.home() / ("IMG_1.png.tmp." + gone + ".2")));
    EXPECT_TRUE(std::filesystem::exists(environment.home() / ("holiday.png.tmp." + gone + ".2")));
}
