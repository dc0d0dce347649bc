#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace foundation {

// Reads a whole file; nothing when it is missing or unreadable.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes to a temporary file beside `path`, flushes it and renames it over `path`.
// Returns false (and leaves any old file untouched) when it cannot. The new file is made with
// `mode` (less the umask) from the start, so a private file is never readable by others.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);
// The same for a file that must be new: a file already at `path` is never replaced, and the
// answer is std::errc::file_exists. Returns the error of a write that failed (nothing is left
// behind), or no error.
std::error_code writeNewFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same with the bytes of the file at `source`, copied a block at a time, so that a file of
// any size takes no more memory than one block.
std::error_code copyToNewFileAtomically(const std::filesystem::path& source, const std::filesystem::path& path);
// Whether a file name is that of a temporary file the atomic writes above make beside their
// target: "<name>.tmp.<process id>.<counter>". Gives the process id when it is.
std::optional<long> atomicWriteTemporaryOwner(std::string_view fileName);
// Removes from a folder (not below it) the temporary files of atomic writes that a process no
// longer running left behind, killed mid-write; those of live processes stay. With `isTarget`,
// only those whose target's name ("<name>") it accepts: a folder that is not the app's own holds
// only what the app knows it wrote. Answers how many went.
std::size_t removeStaleTemporaries(const std::filesystem::path& dir,
                                   const std::function<bool(std::string_view target)>& isTarget = {});
// Total size in bytes of the regular files below a folder (0 when it is missing).
std::uint64_t directorySize(const std::filesystem::path& dir);
// Every entry below a folder, files and folders alike, as paths relative to it, in the order the
// walk meets them. Symbolic links are listed but never followed, so the walk stays inside the
// folder; entries that cannot be read are skipped. A missing folder lists nothing.
std::vector<std::string> listEntriesRecursively(const std::filesystem::path& dir);
// The size in bytes of a regular file, without following a symbolic link (0 for anything else
// or when its attributes cannot be read).
std::uint64_t regularFileSize(const std::filesystem::path& path);
// Removes everything inside a folder, keeping the folder. Returns false on any failure.
bool removeDirectoryContents(const std::filesystem::path& dir);

} // namespace foundation
