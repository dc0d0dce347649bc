/*
 * Runs the authorization-code flow in memory. authorize checks the client and its redirect
 * address, then stores a grant under a fresh random code. exchange takes that grant out of the
 * map, checks what it is bound to and that the SHA-256 of the verifier matches the stored
 * challenge, then stores a bearer token. userInfo looks that token up. One mutex guards both maps
 * and is held only around map access, so hashing, random bytes and JSON building run unlocked.
 */
#include "tools/content-server/OAuthProvider.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/TextUtil.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <vector>

namespace contentserver {

namespace {

constexpr std::size_t kTokenBytes = 32;
// Verifier length bounds: a 42-character verifier is refused, while one of 43 to 128 unreserved
// characters passes.
constexpr std::size_t kMinVerifierLength = 43;
constexpr std::size_t kMaxVerifierLength = 128;

// Holds one fixed account per platform and is built once on first use. demoUser hands out pointers
// into this static array, which stay valid for the whole run.
const std::array<OAuthDemoUser, 2>& demoUsers()
{
    static const std::array<OAuthDemoUser, 2> users = {{
        {"qq", OAuthProvider::kQQClientId, "5F1B2C3D4E5F60718293A4B5C6D7E8F9", "QQ体验用户", 11},
        {"sina", OAuthProvider::kSinaClientId, "6013572468", "微博体验用户", 23},
    }};
    return users;
}

// A missing parameter reads as empty text. For example, a request without client_id compares as ""
// and so never matches a non-empty client id.
std::string field(const OAuthProvider::Fields& fields, const char* name)
{
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// A verifier is 43 to 128 characters of the unreserved set.
bool isVerifier(const std::string& text)
{
    if (text.size() < kMinVerifierLength || text.size() > kMaxVerifierLength) return false;
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~') return false;
    }
    return true;
}

// Appends the values percent-encoded. For example, "x" with code c becomes "x?code=c&state=s",
// while "x?a=1" becomes "x?a=1&code=c&state=s".
std::string withQuery(const std::string& address, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string location = address;
    char separator = address.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : values) {
        location += separator + name + "=" + foundation::percentEncodeQueryValue(value);
        separator = '&';
    }
    return location;
}

} // namespace

// Linear search over the demo accounts; it returns null for an unknown platform, which each public
// method turns into an error answer.
const OAuthDemoUser* OAuthProvider::demoUser(const std::string& platform)
{
    for (const auto& user : demoUsers()) {
        if (user.platform == platform) return &user;
    }
    return nullptr;
}

std::string OAuthProvider::randomToken()
{
    auto bytes = foundation::secureRandomBytes(kTokenBytes);
    // Returns empty when no random bytes can be had, and every caller treats empty as a server
    // error.
    return bytes ? foundation::base64UrlEncode(*bytes) : std::string();
}

OAuthProvider::Reply OAuthProvider::error(int status, const std::string& code, const std::string& description)
{
    // Builds the usual OAuth error body: {"error": code, "error_description": description}.
    return {status, nlohmann::json{{"error", code}, {"error_description", description}}.dump()};
}

OAuthProvider::Authorization OAuthProvider::authorize(const std::string& platform, const Fields& query)
{
    const OAuthDemoUser* user = demoUser(platform);
    std::string redirectURI = field(query, "redirect_uri");
    // Without a known client and an address of its own, a redirect could send the code anywhere.
    if (!user || field(query, "client_id") != user->clientId) return {{}, 400, "unauthorized_client"};
    // These failures are answered directly, because without a verified client and a non-empty
    // address there is nowhere trustworthy to redirect to.
    if (redirectURI.empty()) return {{}, 400, "invalid_request"};

    std::string state = field(query, "state");
    // From here on the client and address are known, so errors travel back to the redirect address
    // with the caller's state.
    auto refuse = [&](const char* code) {
        return Authorization{withQuery(redirectURI, {{"error", code}, {"state", state}}), 302, code};
    };
    if (field(query, "response_type") != "code") return refuse("unsupported_response_type");
    std::string challenge = field(query, "code_challenge");
    if (field(query, "code_challenge_method") != "S256" || challenge.empty()) return refuse("invalid_request");

    std::string code = randomToken();
    if (code.empty()) return refuse("server_error");
    {
        std::lock_guard lock(m_mutex);
        // The grant binds the code to the platform, the client, the exact redirect address and the
        // challenge, and it expires kCodeLifetime (60 s) after issue.
        m_grants[code] = {platform, user->clientId, redirectURI, challenge,
                          std::chrono::steady_clock::now() + kCodeLifetime};
    }
    return {withQuery(redirectURI, {{"code", code}, {"state", state}}), 302, {}};
}

OAuthProvider::Reply OAuthProvider::exchange(const std::string& platform, const Fields& form)
{
    const OAuthDemoUser* user = demoUser(platform);
    if (!user) return error(404, "invalid_request", "no such platform");
    if (field(form, "grant_type") != "authorization_code")
        return error(400, "unsupported_grant_type", "only authorization_code is offered");

    std::optional<Grant> grant;
    {
        std::lock_guard lock(m_mutex);
        // A code is good for one exchange, whatever its outcome.
        auto it = m_grants.find(field(form, "code"));
        if (it != m_grants.end()) {
            grant = it->second;
            m_grants.erase(it);
        }
    }
    // A code issued for the other platform, one already used or one past its expiry is refused in
    // the same way.
    if (!grant || grant->platform != platform || grant->expiry < std::chrono::steady_clock::now())
        return error(400, "invalid_grant", "unknown, used or expired code");
    if (field(form, "client_id") != grant->clientId || field(form, "redirect_uri") != grant->redirectURI)
        return error(400, "invalid_grant", "the code was issued to another client or address");
    std::string verifier = field(form, "code_verifier");
    // Under S256, the stored challenge must equal the base64url form of the SHA-256 of the
    // verifier sent now.
    if (!isVerifier(verifier) || foundation::base64UrlEncode(foundation::sha256(verifier)) != grant->challenge)
        return error(400, "invalid_grant", "the code verifier does not match the challenge");

    std::string token = randomToken();
    if (token.empty()) return error(500, "server_error", "no token could be made");
    {
        std::lock_guard lock(m_mutex);
        // The token is valid for kTokenLifetimeSeconds, the same number reported as expires_in.
        m_tokens[token] = {platform, std::chrono::steady_clock::now() + std::chrono::seconds(kTokenLifetimeSeconds)};
    }
    nlohmann::json body{{"access_token", token},
                        {"token_type", "Bearer"},
                        {"expires_in", kTokenLifetimeSeconds},
                        {"openid", user->openId}};
    return {200, body.dump()};
}

OAuthProvider::Reply OAuthProvider::userInfo(const std::string& platform, const std::string& authorization,
                                             const std::string& avatarURL)
{
    const OAuthDemoUser* user = demoUser(platform);
    if (!user) return error(404, "invalid_request", "no such platform");
    static constexpr std::string_view kBearer = "Bearer ";
    // Checks that the header starts with "Bearer ". Without that prefix the token is empty, and
    // empty text is never stored as a token, so the request is refused.
    std::string token = authorization.rfind(kBearer, 0) == 0 ? authorization.substr(kBearer.size()) : std::string();
    bool valid = false;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_tokens.find(token);
        // A token issued for one platform is refused on the other, and an expiry equal to the
        // current time already counts as expired.
        valid = it != m_tokens.end() && it->second.platform == platform &&
                it->second.expiry > std::chrono::steady_clock::now();
    }
    if (!valid) return error(401, "invalid_token", "unknown or expired access token");
    nlohmann::json body{{"openid", user->openId}, {"nickname", user->name}, {"avatar_url", avatarURL}};
    return {200, body.dump()};
}

} // namespace contentserver
