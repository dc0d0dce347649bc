#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace foundation {

// Reads a whole file; nothing when it is missing or unreadable.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes to a temporary file beside `path`, flushes it and renames it over `path`.
// Returns false (and leaves any old file untouched) when it cannot.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same for a file that must be new: a file already at `path` is never replaced, and the
// answer is std::errc::file_exists. Returns the error of a write that failed (nothing is left
// behind), or no error.
std::error_code writeNewFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// Total size in bytes of the regular files below a folder (0 when it is missing).
std::uint64_t directorySize(const std::filesystem::path& dir);
// Removes everything inside a folder, keeping the folder. Returns false on any failure.
bool removeDirectoryContents(const std::filesystem::path& dir);

} // namespace foundation
