#pragma once

#include "platform/kit/SocialAccount.h"

#include <filesystem>
#include <map>
#include <string>

namespace kit {

// The social kit's signed-in accounts, by platform name, in one JSON file of the app's home
// (Library/SocialKit/accounts.json). The file holds access tokens, so it and its folder are
// readable by the user only (0600, 0700): made so, and narrowed again whenever they are read,
// whatever left them wider. It is replaced atomically: a failed write leaves the accounts as
// they were.
class SocialAccountStore {
public:
    static constexpr const char* kFolder = "SocialKit";
    static constexpr const char* kFile = "accounts.json";
    static constexpr unsigned kFileMode = 0600;
    static constexpr unsigned kFolderMode = 0700;

    SocialAccountStore() = delete;

    static std::filesystem::path filePath();
    // What the file holds; a missing, unreadable or broken file, and broken entries, read as none.
    // The folder and the file are narrowed to the user first; neither is followed when it is a
    // symbolic link (it then reads as none), so nothing outside the home is ever changed.
    static std::map<std::string, SocialAccount> load();
    // Puts the account under its platform's name, keeping the others; false when it could not be written.
    static bool save(const SocialAccount& account);
    // Forgets every account with its token: the file goes. False when it is there and cannot go.
    static bool removeAll();
};

} // namespace kit
