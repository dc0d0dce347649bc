/*
 * Keeps the social kit's registration in the one instance the environment serves: an Account per
 * network family, sign-in endpoints per platform, the share title and data, and the running
 * sign-in session. Stored accounts are read and removed through SocialAccountStore rather than
 * held here. handleOpenURL matches a callback URL's scheme against the configured networks.
 */
#include "platform/kit/SocialKit.h"

#include "platform/foundation/Environment.h"
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialSignInSession.h"

namespace kit {

namespace {

std::string schemeOf(const std::string& url)
{
    auto colon = url.find("://");
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

} // namespace

SocialKit& SocialKit::shared()
{
    return *foundation::Environment::current().service<SocialKit>();
}

void SocialKit::registerApp(const std::string& appKey)
{
    m_registered = !appKey.empty();
}

void SocialKit::setQQ(const std::string& appId, const std::string& appKey, const std::string& url)
{
    // An empty appId keeps the values but leaves the network unconfigured, so its URLs are never
    // accepted.
    m_qq = {appId, appKey, url, !appId.empty()};
}

void SocialKit::setWeChat(const std::string& appId, const std::string& appSecret, const std::string& url)
{
    m_weChat = {appId, appSecret, url, !appId.empty()};
}

void SocialKit::openSinaSSO(const std::string& appKey, const std::string& appSecret, const std::string& redirectURL)
{
    m_sina = {appKey, appSecret, redirectURL, !appKey.empty()};
}

const SocialKit::Account& SocialKit::account(SocialPlatform platform) const
{
    // Both WeChat platforms share one account, as do QQ and Qzone; any other value also ends at
    // the QQ account.
    switch (platform) {
    case SocialPlatform::WeChatSession:
    case SocialPlatform::WeChatTimeline:
        return m_weChat;
    case SocialPlatform::SinaWeibo:
        return m_sina;
    case SocialPlatform::QQ:
    case SocialPlatform::Qzone:
        break;
    }
    return m_qq;
}

bool SocialKit::handleOpenURL(const std::string& url) const
{
    // Each network's app calls back under the scheme made from our identifier with it.
    std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    // With QQ's appId "123" the accepted scheme is "lumekoqq123"; WeChat's appId must equal the
    // whole scheme.
    return (m_weChat.configured && scheme == m_weChat.appId) ||
           (m_qq.configured && scheme == kQQSchemePrefix + m_qq.appId) ||
           (m_sina.configured && scheme == kSinaSchemePrefix + m_sina.appId);
}

void SocialKit::applicationDidBecomeActive()
{
    ++m_becomeActiveCount;
}

void SocialKit::setSignInEndpoints(SocialPlatform platform, SocialSignInEndpoints endpoints)
{
    m_signInEndpoints[platform] = std::move(endpoints);
}

SocialSignInEndpoints SocialKit::signInEndpoints(SocialPlatform platform) const
{
    auto it = m_signInEndpoints.find(platform);
    // An unset platform gives empty endpoints, whose configured() is false.
    return it == m_signInEndpoints.end() ? SocialSignInEndpoints{} : it->second;
}

std::map<std::string, SocialAccount> SocialKit::accounts() const { return SocialAccountStore::load(); }

bool SocialKit::forgetAccounts() { return SocialAccountStore::removeAll(); }

void SocialKit::setSignInSession(std::shared_ptr<SocialSignInSession> session)
{
    // The new session is in place before the old one is cancelled, so an endSignInSession from
    // that cancel finds another pointer and leaves the new one.
    auto previous = std::move(m_signInSession);
    m_signInSession = std::move(session);
    if (previous) previous->cancel();
}

void SocialKit::endSignInSession(const SocialSignInSession* session)
{
    // Only the current session can clear itself; one ending late does not drop a newer one.
    if (m_signInSession.get() == session) m_signInSession.reset();
}

// Every field goes back to its default, dropping any session without cancelling it; the stored
// account file is left as it is.
void SocialKit::reset()
{
    *this = SocialKit();
}

} // namespace kit
