/*
 * Runs the photo saver child again and again and kills it with SIGKILL while it saves a large
 * picture into the album, then does what the next start does (removing leftovers, waiting until
 * the library is idle) and checks the album. Even rounds kill as soon as a save's temporary file
 * shows in the album; odd rounds kill a random moment after the first acknowledged save. The seed
 * drives every random delay, so a failing run can be repeated. Acknowledged saves add up across
 * rounds because the album is never emptied. killedMidSave proves that at least one kill landed
 * mid-write.
 */
#include "KilledChild.h"
#include "platform/foundation/FileUtil.h"
#include "platform/kit/PhotoLibrary.h"
#include "support/EncodedImages.h"
#include "support/KillSeed.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Killed this many times: every other time as soon as a save's temporary file shows in the album,
// else a random moment of up to kMaxLifeMs after its first save ended.
constexpr int kRounds = 12;
constexpr int kMaxLifeMs = 40;
// Bounds each wait for the child's first save or temporary file, so a slow start cannot hang the
// test.
constexpr int kStartTimeoutMs = 20000;
// Must be the album the saver child writes into.
constexpr const char* kAlbum = "漫画壁纸";

// The error_code form gives an empty list when the album does not exist yet, before the first save
// has made it.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        files.push_back(it->path());
    return files;
}

bool holdsTemporary(const fs::path& folder)
{
    for (const auto& file : filesIn(folder)) {
        // A name counts as temporary when atomicWriteTemporaryOwner recognises it.
        if (foundation::atomicWriteTemporaryOwner(file.filename().string())) return true;
    }
    return false;
}

// Watches the album (real I/O, bounded) until a save's temporary file is in it.
bool waitForTemporary(const fs::path& album)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holdsTemporary(album)) return true;
        // Polls without sleeping, because a temporary file lives only while one copy runs and a
        // sleep could miss it.
        std::this_thread::yield();
    }
    return false;
}

// The count of the last whole acknowledgement line, "s <count>".
long savesEnded(const std::string& output)
{
    // Only text up to the last newline counts. For "s 1\ns 2\ns 3" the newline after "s 2" is
    // found, "s " is found before it, and the answer is 2; a line without its newline may not have
    // ended.
    auto end = output.rfind('\n');
    if (end == std::string::npos) return 0;
    auto start = output.rfind("s ", end);
    return start == std::string::npos ? 0 : std::stol(output.substr(start + 2, end - start - 2));
}

// A photo of a few megabytes: copying it into the album takes long enough to be caught midway.
std::string largePhoto()
{
    constexpr int kSide = 1600;
    // A fixed seed makes the same picture each run; random noise keeps the JPEG from compressing
    // small.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(static_cast<std::size_t>(kSide) * kSide * 4);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    return testsupport::encodeJpeg(kSide, kSide, noise);
}

TEST(PhotoSaveKillTest, KillsDuringSavesLeaveOnlyWholePicturesOnceTheNextStartHasCleanedUp)
{
    testsupport::TestEnvironment environment;
    const unsigned seed = testsupport::killSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (LUMEKO_KILL_SEED repeats a run)");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> life(0, kMaxLifeMs);

    const fs::path pictures = kit::PhotoLibrary::picturesDirectory();
    const fs::path album = pictures / kAlbum;
    const std::string photo = largePhoto();
    const fs::path photoFile = environment.home() / "wallpaper.jpg";
    ASSERT_GT(photo.size(), 1'000'000u);
    ASSERT_TRUE(foundation::writeFileAtomically(photoFile, photo));

    long acknowledged = 0;
    int killedMidSave = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        killtest::KilledChild saver({LUMEKO_PHOTO_SAVER, environment.home().string(), pictures.string(),
                                     photoFile.string()});
        ASSERT_TRUE(saver.started());
        if (round % 2 == 0) {
            EXPECT_TRUE(waitForTemporary(album)) << "no save began";
        } else {
            // The result is not checked: on a timeout the round still kills and checks the album.
            saver.readUntil([](const std::string& output) { return savesEnded(output) > 0; }, kStartTimeoutMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
        }
        int status = saver.kill();
        // The saver never ends by itself, so any other status means a save failed or it could not
        // start.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver stopped by itself: " << status;
        acknowledged += savesEnded(saver.output());
        // Checked after the kill and before the cleanup, so a temporary file here is one the kill
        // cut off.
        if (holdsTemporary(album)) ++killedMidSave;

        // The next start.
        kit::PhotoLibrary::shared().removeLeftovers();
        kit::PhotoLibrary::shared().waitIdle();
        auto files = filesIn(album);
        // At least, not equal: a save can finish in the album after its acknowledgement was due
        // but before the kill.
        EXPECT_GE(static_cast<long>(files.size()), acknowledged) << "a save that ended is missing";
        for (const auto& file : files) {
            // After the cleanup only finished asset names may remain, and each must hold every
            // byte of the picture.
            EXPECT_TRUE(kit::PhotoLibraryChange::isAssetFileName(file.filename().string())) << file;
            EXPECT_TRUE(foundation::readFile(file) == photo) << file << " is not the whole picture";
        }
    }
    EXPECT_GT(killedMidSave, 0) << "no kill came while a save was writing";
    EXPECT_GT(acknowledged, 0);
}

} // namespace
