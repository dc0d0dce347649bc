#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace contentserver {

// The account a platform's test provider signs everybody in as.
struct OAuthDemoUser {
    std::string platform; // "qq" or "sina"
    std::string clientId; // the one application the provider knows for the platform
    std::string openId;
    std::string name;
    int avatarSeed = 0;
};

// A test OAuth 2.0 provider for the platforms "qq" and "sina": the authorization-code grant with
// the S256 proof key (RFC 6749, RFC 7636), single-use codes bound to the client, the redirect
// address and the code challenge, and bearer tokens for a user-info answer. It keeps its codes
// and tokens in memory and is safe to call from the server's threads.
class OAuthProvider {
public:
    static constexpr const char* kQQClientId = "101000001";
    static constexpr const char* kSinaClientId = "3000000001";
    static constexpr std::chrono::seconds kCodeLifetime{60};
    static constexpr long kTokenLifetimeSeconds = 7776000; // 90 days

    // The parameters of a request, by name.
    using Fields = std::map<std::string, std::string>;

    // What an authorisation request gets: a redirect to `location`, or, when the request cannot
    // be trusted to name its own redirect address (unknown client, no address), an error answer.
    struct Authorization {
        std::string location;
        int status = 302;
        std::string error;
    };

    // A JSON answer's status and body text.
    struct Reply {
        int status = 200;
        std::string body;
    };

    static const OAuthDemoUser* demoUser(const std::string& platform);

    Authorization authorize(const std::string& platform, const Fields& query);
    Reply exchange(const std::string& platform, const Fields& form);
    // The demo user's name and the avatar address under `avatarURL`, for a valid token.
    Reply userInfo(const std::string& platform, const std::string& authorization, const std::string& avatarURL);

private:
    struct Grant {
        std::string platform;
        std::string clientId;
        std::string redirectURI;
        std::string challenge;
        std::chrono::steady_clock::time_point expiry;
    };
    struct Token {
        std::string platform;
        std::chrono::steady_clock::time_point expiry;
    };

    static std::string randomToken();
    static Reply error(int status, const std::string& code, const std::string& description);

    std::mutex m_mutex;
    std::map<std::string, Grant> m_grants;
    std::map<std::string, Token> m_tokens;
};

} // namespace contentserver
