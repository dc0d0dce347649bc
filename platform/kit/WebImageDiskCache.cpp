/*
 * Keeps downloaded image bytes as one file per URL, in a folder under the caches directory. Each
 * file is named by the hex MD5 of its URL, so a URL always maps to the same file. write creates
 * the folder before writing. trim removes the oldest files by write time until the folder fits a
 * byte limit.
 */
#include "platform/kit/WebImageDiskCache.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace fs = std::filesystem;

fs::path WebImageDiskCache::directory() const { return foundation::Sandbox::cachesDirectory() / kFolderName; }

fs::path WebImageDiskCache::pathForURL(const std::string& url) const { return directory() / foundation::md5Hex(url); }

std::optional<std::string> WebImageDiskCache::read(const std::string& url) const
{
    return foundation::readFile(pathForURL(url));
}

bool WebImageDiskCache::write(const std::string& url, std::string_view bytes) const
{
    std::error_code ec;
    fs::create_directories(directory(), ec);
    // If the folder cannot be made, nothing is written.
    if (ec) return false;
    return foundation::writeFileAtomically(pathForURL(url), bytes);
}

void WebImageDiskCache::trim(std::uint64_t maxBytes) const
{
    struct File {
        fs::path path;
        fs::file_time_type time;
        std::uint64_t size;
    };
    std::vector<File> files;
    std::uint64_t total = 0;
    std::error_code ec;
    // Entries whose type, size or time cannot be read are skipped and not counted.
    for (fs::directory_iterator it(directory(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        auto size = it->file_size(fileError);
        auto time = it->last_write_time(fileError);
        if (fileError) continue;
        files.push_back({it->path(), time, size});
        total += size;
    }
    if (total <= maxBytes) return;
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
    for (const File& file : files) {
        if (total <= maxBytes) break;
        std::error_code removeError;
        // Only files actually removed lower the total; a failed removal moves on to newer files.
        if (fs::remove(file.path, removeError)) total -= file.size;
    }
}

} // namespace kit
