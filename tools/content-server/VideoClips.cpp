/*
 * Produces the MP4 bytes of each clip at most once per run. The clip is read from the folder if it
 * is there; otherwise ffmpeg is run to write it under a temporary name, which is then renamed into
 * place. Each clip has its own slot with a mutex, so different clips can be made at once while
 * callers for the same clip wait. A failure is remembered in the slot and answered with null until
 * restart.
 */
#include "tools/content-server/VideoClips.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The process environment, handed to posix_spawnp so ffmpeg is found on the server's own PATH.
extern char** environ;

namespace contentserver {

namespace {

// A clip is made in about a second; one that takes far longer is stuck and is given up.
constexpr auto kMakeTimeout = std::chrono::seconds(60);
// Also the keyframe interval passed as -g, so each second starts with a keyframe.
constexpr int kFrameRate = 24;
// The recipe's version is part of the file name, so that a changed recipe never reuses old files.
constexpr const char* kRecipeVersion = "v1";

std::optional<std::string> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs a program with its output thrown away; true when it ran to a zero exit in time.
bool runQuietly(const std::vector<std::string>& arguments)
{
    // posix_spawnp needs a null-terminated array of char*, whose pointers stay valid while
    // `arguments` lives.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null, so ffmpeg can neither block on input nor fill a
    // pipe no one reads.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    auto deadline = std::chrono::steady_clock::now() + kMakeTimeout;
    int status = 0;
    // Polls every 20 ms. On timeout the child is killed and then reaped, so no zombie is left
    // behind.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A spawn failure, a non-zero exit or death by a signal all count as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path homeCache()
{
    // A relative XDG_CACHE_HOME is ignored, and an empty or unset HOME falls back to /tmp.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return cache;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && home[0] ? home : "/tmp") / ".cache";
}

} // namespace

std::filesystem::path VideoClips::defaultDirectory()
{
    if (const char* dir = std::getenv("LUMEKO_VIDEO_CACHE"); dir && dir[0])
        return dir;
    return homeCache() / "lumeko-content-server" / "videos";
}

VideoClips::VideoClips(std::filesystem::path directory)
    : m_directory(std::move(directory))
{
}

std::filesystem::path VideoClips::pathOf(int clip) const
{
    return m_directory / ("clip-" + std::to_string(clip) + "-" + kRecipeVersion + ".mp4");
}

std::shared_ptr<const std::string> VideoClips::bytes(int clip)
{
    // A clip number outside 0..3 gets null without touching any slot.
    if (clip < 0 || clip >= kClipCount)
        return nullptr;
    Slot& slot = m_slots[static_cast<std::size_t>(clip)];
    std::lock_guard lock(slot.mutex);
    // A finished slot answers at once: with bytes on success, or with null after a recorded
    // failure, without running ffmpeg again.
    if (slot.bytes || slot.failed)
        return slot.bytes;
    std::filesystem::path path = pathOf(clip);
    std::optional<std::string> kept = readAll(path);
    if (!kept && make(clip, path))
        kept = readAll(path);
    // An empty file is treated as a failure just like a missing one.
    if (kept && !kept->empty())
        slot.bytes = std::make_shared<const std::string>(std::move(*kept));
    else
        slot.failed = true;
    return slot.bytes;
}

bool VideoClips::make(int clip, const std::filesystem::path& target) const
{
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    // Another process may make the same clip at the same time: each writes its own file and the
    // rename puts a whole one in place.
    std::filesystem::path partial = target;
    // The process id and a hash of the thread id make the partial name unique to this writer.
    partial += ".part-" + std::to_string(getpid()) + "-" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    std::string seconds = std::to_string(durationOf(clip));
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::string picture = "testsrc2=size=" + size + ":rate=" + std::to_string(kFrameRate) + ":duration=" + seconds;
    // Each clip gets its own tone and hue: clip 0 is 330 Hz at hue 0, and clip 3 is 660 Hz at hue
    // 270. Clips last durationOf, 4 to 7 seconds.
    std::string tone = "sine=frequency=" + std::to_string(330 + 110 * clip) + ":sample_rate=44100:duration=" + seconds;
    // "+faststart" puts the MP4 index at the front of the file.
    bool made = runQuietly({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", tone,
        "-vf", "hue=h=" + std::to_string(90 * clip), "-af", "volume=0.25",
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "28", "-pix_fmt", "yuv420p",
        "-g", std::to_string(kFrameRate), "-c:a", "aac", "-b:a", "48k",
        "-movflags", "+faststart", "-f", "mp4", partial.string()});
    // The rename replaces any file at the target in one step, so readers see either no file or a
    // complete one.
    if (made)
        std::filesystem::rename(partial, target, error);
    if (!made || error) {
        // On failure the partial file is removed so failed runs leave nothing behind in the
        // folder.
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace contentserver
