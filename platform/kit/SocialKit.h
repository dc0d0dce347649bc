#pragma once

#include "platform/kit/SocialAccount.h"

#include <map>
#include <memory>
#include <string>

namespace foundation {
class Environment;
}

namespace kit {

class SocialSignInSession;

// The networks a share or a sign-in can go to, in the order the share sheet lists them.
enum class SocialPlatform { WeChatSession, WeChatTimeline, SinaWeibo, QQ, Qzone };

// Per-network share data that screens set before presenting the share sheet. There is one
// shared object, so what one screen sets stays set for every later share sheet.
struct SocialShareData {
    std::map<SocialPlatform, std::string> linkURL;
    std::map<SocialPlatform, std::string> messageType;
    // What kind of resource a link points to ("0" none, "2" a video), where a network asks.
    std::map<SocialPlatform, std::string> urlResourceType;
    std::string sinaText;
};

// Stand-in for the social sharing and sign-in kit. The real networks cannot be reached from
// here; the kit keeps what it was registered with (never logging the keys) so the share sheet
// and sign-in can answer as the app expects.
class SocialKit {
public:
    struct Account {
        std::string appId;
        std::string appKey; // the application key or secret: never logged or shown
        std::string url;    // the link or redirect address
        bool configured = false;
    };

    // The schemes the networks' apps call us back under are a prefix followed by our identifier
    // with the network (WeChat's identifier is its whole scheme).
    static constexpr const char* kQQSchemePrefix = "lumekoqq";
    static constexpr const char* kSinaSchemePrefix = "lumekowb";

    static SocialKit& shared();

    void registerApp(const std::string& appKey);
    void setQQ(const std::string& appId, const std::string& appKey, const std::string& url);
    void setWeChat(const std::string& appId, const std::string& appSecret, const std::string& url);
    void openSinaSSO(const std::string& appKey, const std::string& appSecret, const std::string& redirectURL);
    void setDefaultShareTitle(const std::string& title) { m_shareTitle = title; }

    // Handles a URL that one of the networks' apps opened us with; true when it was ours.
    bool handleOpenURL(const std::string& url) const;
    // The application became active again (a share or sign-in round trip ended).
    void applicationDidBecomeActive();

    bool isRegistered() const { return m_registered; }
    const Account& account(SocialPlatform platform) const;
    const std::string& defaultShareTitle() const { return m_shareTitle; }
    SocialShareData& shareData() { return m_shareData; }
    int becomeActiveCount() const { return m_becomeActiveCount; }

    // ---- Sign-in (SocialSignIn).
    // Where a network's sign-in provider answers.
    void setSignInEndpoints(SocialPlatform platform, SocialSignInEndpoints endpoints);
    SocialSignInEndpoints signInEndpoints(SocialPlatform platform) const;
    // The name of the application that the consent panel names as asking.
    void setApplicationName(const std::string& name) { m_applicationName = name; }
    const std::string& applicationName() const { return m_applicationName; }
    // The signed-in accounts by platform name ("qq", "sina"), as the account store keeps them.
    std::map<std::string, SocialAccount> accounts() const;
    // Forgets every signed-in account with its access token (sign-out); false when the stored
    // accounts could not be removed.
    bool forgetAccounts();
    // The running sign-in: a new one ends the one before as cancelled; a finished one lets go.
    void setSignInSession(std::shared_ptr<SocialSignInSession> session);
    void endSignInSession(const SocialSignInSession* session);

    // Forgets everything (tests).
    void reset();

private:
    friend class foundation::Environment; // the one maker of the shared SocialKit
    SocialKit() = default;

    bool m_registered = false;
    Account m_qq;
    Account m_weChat;
    Account m_sina;
    std::string m_shareTitle;
    SocialShareData m_shareData;
    int m_becomeActiveCount = 0;
    std::map<SocialPlatform, SocialSignInEndpoints> m_signInEndpoints;
    std::string m_applicationName;
    std::shared_ptr<SocialSignInSession> m_signInSession;
};

} // namespace kit
