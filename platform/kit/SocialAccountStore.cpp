#include "platform/kit/SocialAccountStore.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

namespace fs = std::filesystem;

std::optional<SocialAccount> accountFrom(const std::string& platform, const nlohmann::json& entry)
{
    if (!entry.is_object()) return std::nullopt;
    auto text = [&entry](const char* key) -> std::optional<std::string> {
        auto it = entry.find(key);
        if (it == entry.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto userName = text("userName"), iconURL = text("iconURL"), token = text("accessToken");
    if (!userName || !iconURL || !token) return std::nullopt;
    SocialAccount account{platform, *userName, *iconURL, *token, 0};
    if (auto it = entry.find("expiresAt"); it != entry.end() && it->is_number_integer())
        account.expiresAt = it->get<std::int64_t>();
    return account;
}

nlohmann::json entryOf(const SocialAccount& account)
{
    return {{"userName", account.userName},
            {"iconURL", account.iconURL},
            {"accessToken", account.accessToken},
            {"expiresAt", account.expiresAt}};
}

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Gives an open folder or regular file the mode unless it has it; false when it is of another kind.
bool narrow(int fd, unsigned mode, bool folder)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))) return false;
    if ((info.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)
        foundation::Log::line("social kit: the account file's access cannot be narrowed to the user");
    return true;
}

std::optional<std::string> readAll(int fd)
{
    std::string text;
    char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return text;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The file's bytes, read through descriptors that follow no link, once the folder and the file
// are narrowed to the user; nothing when either is missing, a link or of another kind (a pipe in
// the file's place is opened without waiting for a writer, and then refused).
std::optional<std::string> readPrivately(const fs::path& path)
{
    Descriptor folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0 || !narrow(folder.get(), SocialAccountStore::kFolderMode, true)) return std::nullopt;
    Descriptor file(::openat(folder.get(), path.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0 || !narrow(file.get(), SocialAccountStore::kFileMode, false)) return std::nullopt;
    return readAll(file.get());
}

// The store's folder, made private when it is made; an existing folder is narrowed to the user.
bool makePrivateFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    if (error) return false;
    if (::mkdir(folder.c_str(), kit::SocialAccountStore::kFolderMode) != 0 && errno != EEXIST) return false;
    return ::chmod(folder.c_str(), kit::SocialAccountStore::kFolderMode) == 0;
}

} // namespace

fs::path SocialAccountStore::filePath()
{
    return foundation::Sandbox::home() / "Library" / kFolder / kFile;
}

std::map<std::string, SocialAccount> SocialAccountStore::load()
{
    std::map<std::string, SocialAccount> accounts;
    auto text = readPrivately(filePath());
    if (!text) return accounts;
    auto json = foundation::JsonText::parse(*text);
    if (!json || !json->is_object()) {
        foundation::Log::line("social kit: the account file is broken and reads as empty");
        return accounts;
    }
    for (auto& [platform, entry] : json->items()) {
        if (auto account = accountFrom(platform, entry)) accounts.emplace(platform, std::move(*account));
    }
    return accounts;
}

bool SocialAccountStore::save(const SocialAccount& account)
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [platform, kept] : load()) json[platform] = entryOf(kept);
    json[account.platformName] = entryOf(account);
    fs::path path = filePath();
    if (!makePrivateFolder(path.parent_path()) || !foundation::writeFileAtomically(path, foundation::JsonText::dump(json, 2), kFileMode)) {
        foundation::Log::line("social kit: the account could not be stored");
        return false;
    }
    return true;
}

bool SocialAccountStore::removeAll()
{
    std::error_code error;
    fs::remove(filePath(), error);
    if (error) foundation::Log::line("social kit: the stored accounts could not be removed: " + error.message());
    return !error;
}

} // namespace kit
