#pragma once

#include "platform/kit/SocialAccount.h"
#include "platform/kit/SocialSignIn.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}

namespace kit {

class SocialConsentView;

// One running sign-in (see SocialSignIn): its consent panel, its proof key and state, and its
// own HTTP client, which does not follow redirects so that the code can be read from the
// provider's redirect. The social kit holds the running session; every callback holds it weakly.
// Nothing here logs the code, the verifier or the token.
class SocialSignInSession : public std::enable_shared_from_this<SocialSignInSession> {
public:
    static constexpr std::uint64_t kMaxAnswerBytes = 64 * 1024;
    static constexpr std::size_t kVerifierBytes = 32; // 43 characters once encoded
    static constexpr std::size_t kStateBytes = 16;
    // Providers' tokens last hours to months; a longer lifetime is taken as this (ten years), so
    // that no answer can carry the expiry past what the clock can count.
    static constexpr std::int64_t kLongestTokenLifetime = 10LL * 365 * 24 * 3600;

    struct Configuration {
        std::string platformName;
        std::string networkName;
        std::string iconName;
        std::string appName;
        std::string clientId;
        std::string redirectURI;
        SocialSignInEndpoints endpoints;
    };

    SocialSignInSession(Configuration configuration, SocialSignIn::Completion completion);

    // Shows the consent panel over `host`'s bounds; over a window, above everything it shows
    // later too, until the panel is answered.
    void start(ui::View& host);
    // Ends the session as cancelled (a new sign-in took over).
    void cancel();

    // The code of a redirect to `redirectURI` whose state is `state`: nothing when the redirect
    // goes elsewhere, carries another state, an error or no code.
    static std::optional<std::string> codeFromRedirect(const std::string& location, const std::string& redirectURI,
                                                       const std::string& state);

private:
    void consent();
    void authorized(const net::HttpResult& result);
    void exchanged(const net::HttpResult& result);
    void identified(const net::HttpResult& result);
    void fail(const std::string& reason);
    void finish(int responseCode);

    // Runs a member on the main thread for a result of this session's client, if it still runs.
    net::HttpClient::Success step(void (SocialSignInSession::*member)(const net::HttpResult&));
    net::HttpClient::Failure failure(const char* stage);

    Configuration m_configuration;
    SocialSignIn::Completion m_completion;
    std::unique_ptr<net::HttpClient> m_client;
    std::weak_ptr<SocialConsentView> m_view;
    std::string m_verifier;
    std::string m_state;
    std::string m_accessToken;
    std::int64_t m_expiresAt = 0;
    bool m_finished = false;
};

} // namespace kit
