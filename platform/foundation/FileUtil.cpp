/*
 * File helpers on POSIX calls and std::filesystem. Whole writes go to a temporary file beside the
 * target named "<target>.tmp.<pid>.<counter>", are flushed, then renamed into place, either
 * replacing the target or only when none exists. atomicWriteTemporaryOwner reads that same name
 * back, so removeStaleTemporaries can delete the leftovers of processes that died mid-write. The
 * rest reads files, sizes folders, lists them and empties them, carrying on past errors on single
 * entries.
 */
#include "platform/foundation/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>
#include <unistd.h>

namespace foundation {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Only a read error fails; an empty file gives an empty string.
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped, and a
        // call cut off by a signal is tried again.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;

// Copies what is left to read of `from` into `to`.
bool copyAll(int from, int to)
{
    std::vector<char> block(kCopyBlockBytes);
    for (;;) {
        ssize_t n = ::read(from, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 is the end of the file and counts as success; any other error fails the
        // copy.
        if (n <= 0) return n == 0;
        if (!writeAll(to, std::string_view(block.data(), static_cast<std::size_t>(n)))) return false;
    }
}

// Fills a new temporary file beside `path` through `fill` and flushes it to the disk; the
// temporary file's path, or nothing (with nothing left behind and errno telling why) when it
// cannot.
std::optional<fs::path> writeTemporaryBeside(const fs::path& path, unsigned mode, const std::function<bool(int fd)>& fill)
{
    // The process id keeps processes apart and the atomic counter keeps threads of one process
    // apart, so no two writes share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temp = path;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return std::nullopt;
    // fsync puts the bytes on the disk before any rename can make them visible under the target
    // name.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    // errno is saved before close, which could overwrite it, and is put back after the unlink.
    int failure = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        // EIO stands in when no errno was set, so callers never see 0 on a failure.
        errno = failure ? failure : EIO;
        return std::nullopt;
    }
    return temp;
}

std::optional<fs::path> writeTemporaryBeside(const fs::path& path, std::string_view bytes, unsigned mode)
{
    return writeTemporaryBeside(path, mode, [bytes](int fd) { return writeAll(fd, bytes); });
}

// Moves a finished temporary file to `path` unless a file is already there.
std::error_code renameToNewFile(const fs::path& temp, const fs::path& path)
{
    // RENAME_NOREPLACE fails with EEXIST when the target exists, which gives
    // std::errc::file_exists.
    int result = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    // File systems that cannot rename without replacing still make hard links, which never replace.
    if (result != 0 && errno == EINVAL) result = ::link(temp.c_str(), path.c_str());
    std::error_code error = result == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
    ::unlink(temp.c_str());
    return error;
}

} // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes, unsigned mode)
{
    auto temp = writeTemporaryBeside(path, bytes, mode);
    if (!temp) return false;
    // rename replaces any old file in one step, so readers see either the old or the new bytes.
    bool ok = std::rename(temp->c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp->c_str());
    return ok;
}

std::error_code writeNewFileAtomically(const fs::path& path, std::string_view bytes)
{
    auto temp = writeTemporaryBeside(path, bytes, 0644);
    if (!temp) return std::error_code(errno ? errno : EIO, std::generic_category());
    return renameToNewFile(*temp, path);
}

std::error_code copyToNewFileAtomically(const fs::path& source, const fs::path& path)
{
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return std::error_code(errno, std::generic_category());
    auto temp = writeTemporaryBeside(path, 0644, [from](int to) { return copyAll(from, to); });
    // Saved before closing the source so its close cannot change the reported error.
    int failure = errno;
    ::close(from);
    if (!temp) return std::error_code(failure ? failure : EIO, std::generic_category());
    return renameToNewFile(*temp, path);
}

std::optional<long> atomicWriteTemporaryOwner(std::string_view fileName)
{
    static constexpr std::string_view kMarker = ".tmp.";
    auto marker = fileName.rfind(kMarker);
    // A marker at position 0 leaves no target name, so the name is rejected.
    if (marker == std::string_view::npos || marker == 0) return std::nullopt;
    // rfind takes the last marker, so "a.tmp.b.tmp.12.3" parses: numbers is "12.3" and the owner
    // is 12.
    std::string_view numbers = fileName.substr(marker + kMarker.size());
    auto dot = numbers.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    auto allDigits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view pid = numbers.substr(0, dot);
    // Both parts must be digits only: "x.tmp.12.3a" and "x.tmp..3" give nothing.
    if (!allDigits(pid) || !allDigits(numbers.substr(dot + 1))) return std::nullopt;
    long owner = 0;
    auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner);
    // from_chars fails on a process id too big for long, and the name is then ignored.
    if (error != std::errc() || end != pid.data() + pid.size()) return std::nullopt;
    return owner;
}

std::size_t removeStaleTemporaries(const fs::path& dir, const std::function<bool(std::string_view target)>& isTarget)
{
    auto isRunning = [](long pid) {
        // An id outside pid_t's range cannot belong to a process, so its file counts as stale.
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
        if (pid == static_cast<long>(::getpid())) return true;
        // Signal 0 only checks that the process exists; EPERM means it exists but belongs to
        // another user.
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    };
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        auto owner = atomicWriteTemporaryOwner(name);
        std::error_code itemError;
        // Files of living owners and anything that is not a regular file stay.
        if (!owner || isRunning(*owner) || !it->is_regular_file(itemError)) continue;
        // The predicate sees the name before the last ".tmp.": "feed.json.tmp.42.1" gives
        // "feed.json".
        if (isTarget && !isTarget(std::string_view(name).substr(0, name.rfind(".tmp.")))) continue;
        if (fs::remove(it->path(), itemError)) ++removed;
    }
    return removed;
}

std::uint64_t directorySize(const fs::path& dir)
{
    std::error_code ec;
    std::uint64_t total = 0;
    // Folders that refuse access are skipped; any other error ends the walk, and the total so far
    // is returned.
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            auto size = it->file_size(sizeError);
            // Files whose size cannot be read add nothing.
            if (!sizeError) total += size;
        }
    }
    return total;
}

std::vector<std::string> listEntriesRecursively(const fs::path& dir)
{
    std::vector<std::string> entries;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        entries.push_back(it->path().lexically_relative(dir).string());
    return entries;
}

std::uint64_t regularFileSize(const fs::path& path)
{
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    // symlink_status makes a link itself count, which is not a regular file and so gives 0.
    if (ec || !fs::is_regular_file(status)) return 0;
    std::uint64_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

bool removeDirectoryContents(const fs::path& dir)
{
    std::error_code ec;
    // A missing folder has nothing to remove and counts as success, unless checking for it failed.
    if (!fs::exists(dir, ec)) return !ec;
    bool ok = true;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code removeError;
        // A failed entry does not stop the loop; the rest are still removed, and the result
        // reports the failure.
        fs::remove_all(it->path(), removeError);
        if (removeError) ok = false;
    }
    return ok && !ec;
}

} // namespace foundation
