#include "platform/kit/SocialAccountStore.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <sys/stat.h>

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
    auto text = foundation::readFile(filePath());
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
