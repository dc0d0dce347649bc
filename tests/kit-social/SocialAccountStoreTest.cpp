/*
 * Checks how SocialAccountStore keeps signed-in accounts in one file. Reading through SocialKit
 * narrows loose permissions on the file and its folder to kFileMode and kFolderMode, and it treats
 * a link or pipe in their place as no account. Forgetting the accounts removes the file. Each test
 * starts from one account saved in SetUp inside the test environment.
 */
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialKit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using kit::SocialAccountStore;

// Returns the permission bits including setuid, setgid and sticky, or 0 when the path cannot be
// inspected. lstat makes a link report its own mode, not its target's.
unsigned modeOf(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class SocialAccountStoreTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test when the starting account cannot be saved.
    void SetUp() override { ASSERT_TRUE(SocialAccountStore::save({"qq", "小麓", "http://127.0.0.1/a.jpg", "token-1", 0})); }

    static fs::path file() { return SocialAccountStore::filePath(); }
    static fs::path folder() { return file().parent_path(); }

    testsupport::TestEnvironment environment;
};

// Whatever left the account file or its folder open to others, the kit narrows both to the user
// as soon as it reads them, and still reads the account.
TEST_F(SocialAccountStoreTest, ReadingNarrowsTheFileAndItsFolderToTheUser)
{
    // Each case widens the modes before reading, and the read must reset both to exactly the kit's
    // modes. The 0400 case shows that a narrower file is also set to kFileMode.
    struct Case {
        unsigned folderMode;
        unsigned fileMode;
    } cases[] = {{0755, 0644}, {0777, 0666}, {0711, 0640}, {0700, 0600}, {0700, 0400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folderMode << " " << c.fileMode);
        fs::permissions(file(), static_cast<fs::perms>(c.fileMode));
        fs::permissions(folder(), static_cast<fs::perms>(c.folderMode));
        auto accounts = kit::SocialKit::shared().accounts();
        ASSERT_EQ(accounts.count("qq"), 1u);
        EXPECT_EQ(accounts.at("qq").accessToken, "token-1");
        EXPECT_EQ(modeOf(file()), SocialAccountStore::kFileMode);
        EXPECT_EQ(modeOf(folder()), SocialAccountStore::kFolderMode);
    }
}

// A link or a pipe in place of the file, or a linked folder, reads as no account, never waits,
// and leaves what it leads to as it was.
TEST_F(SocialAccountStoreTest, ALinkOrAPipeInPlaceOfTheFileReadsAsNothingAndChangesNothingOutside)
{
    // A copy of the account sits in a folder beside the store's with wide modes, so any permission
    // change made through a link would show.
    fs::path outside = file().parent_path().parent_path() / "outside";
    fs::create_directories(outside);
    fs::copy_file(file(), outside / SocialAccountStore::kFile);
    fs::permissions(outside, static_cast<fs::perms>(0755));
    fs::permissions(outside / SocialAccountStore::kFile, static_cast<fs::perms>(0644));
    struct Case {
        const char* name;
        void (*replace)(const fs::path& outside);
    } cases[] = {
        {"the file is a link", [](const fs::path& out) { fs::create_symlink(out / SocialAccountStore::kFile, file()); }},
        {"the file is a pipe", [](const fs::path&) { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }},
        {"the folder is a link", [](const fs::path& out) {
             fs::remove_all(folder());
             fs::create_directory_symlink(out, folder());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty real folder, so the only thing in place of the file is
        // what replace puts there.
        fs::remove_all(folder());
        fs::create_directories(folder());
        c.replace(outside);
        EXPECT_TRUE(kit::SocialKit::shared().accounts().empty());
        EXPECT_EQ(modeOf(outside), 0755u);
        EXPECT_EQ(modeOf(outside / SocialAccountStore::kFile), 0644u);
    }
}

TEST_F(SocialAccountStoreTest, ForgettingTheAccountsRemovesTheFileAndAMissingFileIsNoFailure)
{
    ASSERT_TRUE(SocialAccountStore::save({"sina", "小岩", "http://127.0.0.1/b.jpg", "token-2", 0}));
    // A second forget, with no file left, still reports success.
    EXPECT_TRUE(kit::SocialKit::shared().forgetAccounts());
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(kit::SocialKit::shared().accounts().empty());
    EXPECT_TRUE(kit::SocialKit::shared().forgetAccounts());
}

} // namespace
