#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Reads a whole file; nothing when it is missing or unreadable.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes to a temporary file beside `path`, flushes it and renames it over `path`.
// Returns false (and leaves any old file untouched) when it cannot.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// Total size in bytes of the regular files below a folder (0 when it is missing).
std::uint64_t directorySize(const std::filesystem::path& dir);
// Removes everything inside a folder, keeping the folder. Returns false on any failure.
bool removeDirectoryContents(const std::filesystem::path& dir);

} // namespace foundation
