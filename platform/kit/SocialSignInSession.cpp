/*
 * Drives one sign-in through a chain of callbacks. start shows the consent panel, and consent
 * sends the authorise request. authorized reads the code from the provider's redirect and posts
 * the token request, exchanged keeps the token and asks for the user info, and identified stores
 * the account. Each HTTP callback is built by step or failure, which hold the session weakly and
 * drop results once it has finished. Each failure goes through fail into finish, which acts only
 * once: it removes the panel, clears the secrets, lets the kit go of the session and hands the
 * completion its code.
 */
#include "platform/kit/SocialSignInSession.h"

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialConsentView.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/HttpTimeoutSettings.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>

namespace kit {

namespace {

// Redirects are not followed so that authorized sees the 3xx answer and its Location header. One
// transfer at a time and a body cap of kMaxAnswerBytes bound what any provider answer can cost.
net::HttpClientOptions clientOptions()
{
    net::HttpClientOptions options;
    options.acceptableContentTypes = {"application/json", "text/json"};
    options.followRedirects = false;
    options.maxConcurrentTransfers = 1;
    options.maxBodyBytes = SocialSignInSession::kMaxAnswerBytes;
    options.timeouts = HttpTimeoutSettings::current();
    return options;
}

// Base64url text of `bytes` secure random bytes, or empty when the random source gives none;
// consent treats empty as a failure.
std::string randomText(std::size_t bytes)
{
    auto random = foundation::secureRandomBytes(bytes);
    return random ? foundation::base64UrlEncode(*random) : std::string();
}

// A non-empty text member of a JSON object, else nothing.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key)
{
    // Anything but an object, such as an array answer, yields nothing, as does a member that is
    // missing, not a string or empty.
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

// Wall-clock seconds, the base to which a token's lifetime is added for m_expiresAt.
std::int64_t secondsSince1970()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The token's lifetime in seconds from the answer's "expires_in", bounded before any sum; nothing
// when it is missing, not a whole number or not positive. The parser keeps whole numbers from 0
// up as unsigned ones, so a lifetime beyond the signed range is bounded too.
std::optional<std::int64_t> lifetimeOf(const nlohmann::json& answer)
{
    auto it = answer.find("expires_in");
    if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
    std::uint64_t seconds = 0;
    if (it->is_number_unsigned()) {
        seconds = it->get<std::uint64_t>();
    } else if (auto value = it->get<std::int64_t>(); value > 0) {
        seconds = static_cast<std::uint64_t>(value);
    }
    // Examples: -5 or 0 leave seconds at 0 and give nothing; 3600 gives 3600; an unsigned 2^63 is
    // cut to kLongestTokenLifetime, 315360000, which also keeps the cast to the signed type in
    // range.
    if (seconds == 0) return std::nullopt;
    return static_cast<std::int64_t>(
        std::min(seconds, static_cast<std::uint64_t>(SocialSignInSession::kLongestTokenLifetime)));
}

} // namespace

SocialSignInSession::SocialSignInSession(Configuration configuration, SocialSignIn::Completion completion)
    : m_configuration(std::move(configuration)), m_completion(std::move(completion))
{
}

void SocialSignInSession::start(ui::View& host)
{
    auto view = std::make_shared<SocialConsentView>(
        host.bounds(), SocialConsentView::Content{m_configuration.networkName, m_configuration.iconName,
                                                  m_configuration.appName});
    // The panel's actions hold the session weakly, so the panel on screen does not keep it alive.
    std::weak_ptr<SocialSignInSession> weak = weak_from_this();
    view->setActions(
        [weak] {
            if (auto self = weak.lock()) self->consent();
        },
        [weak] {
            if (auto self = weak.lock()) self->finish(SocialSignIn::kResponseCancel);
        });
    // When the host is itself a window the panel goes into its overlay and stays above views added
    // later; otherwise it is an ordinary subview of the host, a view in no window.
    if (auto* window = host.window(); window == &host) {
        window->addOverlaySubview(view);
    } else {
        host.addSubview(view);
    }
    // Held weakly: the superview owns the panel, and finish takes it away.
    m_view = view;
}

void SocialSignInSession::cancel() { finish(SocialSignIn::kResponseCancel); }

void SocialSignInSession::consent()
{
    const auto& c = m_configuration;
    // Checked before any random bytes or requests: a missing client id, redirect address or
    // endpoint set ends the sign-in as failed, with the panel removed.
    if (c.clientId.empty() || c.redirectURI.empty() || !c.endpoints.configured())
        return fail("the network is not registered for sign-in");
    // A fresh verifier and state for each consent. The challenge is the base64url of the
    // verifier's SHA-256, so the token request must send this same m_verifier.
    m_verifier = randomText(kVerifierBytes);
    m_state = randomText(kStateBytes);
    if (m_verifier.empty() || m_state.empty()) return fail("no secure random bytes");
    if (auto view = m_view.lock()) view->setBusy(true);
    m_client = std::make_unique<net::HttpClient>(clientOptions());
    std::string challenge = foundation::base64UrlEncode(foundation::sha256(m_verifier));
    m_client->get(c.endpoints.authorizeURL,
                  {{"response_type", "code"},
                   {"client_id", c.clientId},
                   {"redirect_uri", c.redirectURI},
                   {"state", m_state},
                   {"code_challenge", challenge},
                   {"code_challenge_method", "S256"}},
                  step(&SocialSignInSession::authorized), failure("authorise"));
}

std::optional<std::string> SocialSignInSession::codeFromRedirect(const std::string& location,
                                                                const std::string& redirectURI,
                                                                const std::string& state)
{
    // The redirect must come back to our own address, with its query after it.
    if (redirectURI.empty() || location.compare(0, redirectURI.size(), redirectURI) != 0) return std::nullopt;
    std::string_view rest = std::string_view(location).substr(redirectURI.size());
    if (rest.empty() || (rest.front() != '?' && rest.front() != '&')) return std::nullopt;
    rest.remove_prefix(1);
    // A fragment is not part of the query and is dropped.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);

    std::optional<std::string> code, returnedState;
    bool error = false;
    while (!rest.empty()) {
        std::string_view pair = rest.substr(0, rest.find('&'));
        // Each pass takes the text up to the next '&'. The min keeps the last pair, which has no
        // '&' after it, in range: with "state=xyz" left, 9 characters are removed, not 10, and the
        // loop ends.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        auto equals = pair.find('=');
        std::string_view name = pair.substr(0, equals);
        // A pair without '=' is a name with an empty value. A value that does not decode rejects
        // the whole redirect.
        auto value = foundation::percentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!value) return std::nullopt;
        // A repeated field is a redirect that was tampered with.
        if (name == "code") {
            if (code) return std::nullopt;
            code = *value;
        } else if (name == "state") {
            if (returnedState) return std::nullopt;
            returnedState = *value;
        } else if (name == "error") {
            // An error field rejects the redirect even when a code and the state came with it; any
            // other name is ignored.
            error = true;
        }
    }
    // The returned state must equal exactly the one sent with this consent, and the code must not
    // be empty.
    if (error || !code || code->empty() || !returnedState || *returnedState != state) return std::nullopt;
    return code;
}

void SocialSignInSession::authorized(const net::HttpResult& result)
{
    int status = result.response.statusCode;
    // Only a 3xx answer carries the code in its Location; a 2xx page means the provider answered
    // without redirecting.
    if (status < 300 || status > 399) return fail("the provider did not redirect");
    auto code = codeFromRedirect(result.response.header("location"), m_configuration.redirectURI, m_state);
    if (!code) return fail("the redirect carries no code for this sign-in");
    const auto& c = m_configuration;
    m_client->post(c.endpoints.tokenURL,
                   {{"grant_type", "authorization_code"},
                    {"code", *code},
                    {"redirect_uri", c.redirectURI},
                    {"client_id", c.clientId},
                    {"code_verifier", m_verifier}},
                   step(&SocialSignInSession::exchanged), failure("token"));
}

void SocialSignInSession::exchanged(const net::HttpResult& result)
{
    auto token = textMember(result.json, "access_token");
    if (!token) return fail("the token answer has no access token");
    m_accessToken = *token;
    // With no usable lifetime, m_expiresAt stays 0.
    if (auto lifetime = lifetimeOf(result.json)) m_expiresAt = secondsSince1970() + *lifetime;
    m_client->get(m_configuration.endpoints.userInfoURL, {}, step(&SocialSignInSession::identified),
                  failure("user info"), {{"Authorization", "Bearer " + m_accessToken}});
}

void SocialSignInSession::identified(const net::HttpResult& result)
{
    auto name = textMember(result.json, "nickname");
    auto avatar = textMember(result.json, "avatar_url");
    if (!name || !avatar) return fail("the user info has no user name or avatar");
    SocialAccount account{m_configuration.platformName, *name, *avatar, m_accessToken, m_expiresAt};
    // If the store refuses the account, the sign-in ends as failed, not as signed in.
    if (!SocialAccountStore::save(account)) return fail("the account could not be stored");
    finish(SocialSignIn::kResponseSuccess);
}

net::HttpClient::Success SocialSignInSession::step(void (SocialSignInSession::*member)(const net::HttpResult&))
{
    std::weak_ptr<SocialSignInSession> weak = weak_from_this();
    // The member runs only while the session is still alive and unfinished, so results that arrive
    // after a cancel or a failure do nothing.
    return [weak, member](const net::HttpResult& result) {
        auto self = weak.lock();
        if (self && !self->m_finished) ((*self).*member)(result);
    };
}

net::HttpClient::Failure SocialSignInSession::failure(const char* stage)
{
    std::weak_ptr<SocialSignInSession> weak = weak_from_this();
    return [weak, stage](const net::HttpError& error) {
        auto self = weak.lock();
        if (!self || self->m_finished) return;
        // The kind and status only: the URL of a failed request is the provider's, never ours to show.
        self->fail(std::string(stage) + " failed: " + net::HttpError::kindName(error.kind) +
                   (error.statusCode ? " " + std::to_string(error.statusCode) : std::string()));
    };
}

void SocialSignInSession::fail(const std::string& reason)
{
    foundation::Log::line("social kit: sign-in to " + m_configuration.platformName + " failed: " + reason);
    finish(SocialSignIn::kResponseFailed);
}

void SocialSignInSession::finish(int responseCode)
{
    // A cancel, a panel tap and a late callback can each reach finish; only the first one counts.
    if (m_finished) return;
    m_finished = true;
    // Keeps this session alive to the end of the call even when the kit lets go of it.
    auto self = shared_from_this();
    if (auto view = m_view.lock()) view->removeFromSuperview();
    m_accessToken.clear();
    m_verifier.clear();
    // The kit lets go of the session here, which is why `self` above keeps it alive.
    SocialKit::shared().endSignInSession(this);
    // Moved out so that the completion runs only once and is released with this call, even if it
    // starts another sign-in.
    auto completion = std::move(m_completion);
    if (completion) completion(SocialResponse{responseCode, m_configuration.platformName});
}

} // namespace kit
