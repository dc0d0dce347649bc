#pragma once

#include <cstdint>
#include <string>

namespace kit {

// An account signed in through the social kit.
struct SocialAccount {
    std::string platformName; // "qq" or "sina"
    std::string userName;
    std::string iconURL;
    std::string accessToken; // never logged or shown
    std::int64_t expiresAt = 0; // seconds since 1970; 0 when the provider gave no lifetime
};

// Where a platform's sign-in provider answers.
struct SocialSignInEndpoints {
    std::string authorizeURL;
    std::string tokenURL;
    std::string userInfoURL;

    bool configured() const { return !authorizeURL.empty() && !tokenURL.empty() && !userInfoURL.empty(); }
};

} // namespace kit
