#pragma once

#include "platform/kit/SocialKit.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace kit {

// How a sign-in ended. Code 200 means the account is in the kit's accounts under `platformName`.
struct SocialResponse {
    int responseCode = 0;
    std::string platformName;
};

// The sign-in of one network, an OAuth 2.0 authorization-code sign-in with a proof key (S256) as
// the networks' SDKs run it once the user agrees: the kit's consent panel over the presenting
// screen; on consent the provider's authorise endpoint with the client id, the redirect address,
// a fresh state and the code challenge; the code from the redirect once its state matches; the
// code and the verifier exchanged for an access token; the user's name and avatar address read
// with the token; the account kept in the account store. QQ's client is the registered QQ
// application id and it is called back under the app's own scheme "lumekoqq<id>://oauth"; Sina
// Weibo's is the Weibo application key with its registered redirect address.
class SocialSignIn {
public:
    static constexpr int kResponseSuccess = 200;
    static constexpr int kResponseCancel = 5000;
    static constexpr int kResponseFailed = 5010;
    static constexpr const char* kQQName = "qq";
    static constexpr const char* kSinaName = "sina";

    using Completion = std::function<void(const SocialResponse&)>;

    // The network of that name ("qq", "sina"), or null for one that has no sign-in.
    static std::shared_ptr<SocialSignIn> platformWithName(const std::string& name);

    // Runs the sign-in over `presenter`: its consent panel covers the presenter's whole window and
    // takes every touch there until it is answered (over the presenter's view alone while that is
    // in no window). With no network's app to hand over to, the kit always asks inside this app,
    // whatever `presentInside` says. The completion runs exactly once, on the main thread; anything
    // but 200 (a cancel, a refusal, a wrong state, a provider or network failure, no user name or
    // avatar) stores nothing. A new sign-in ends one still running, as cancelled.
    void login(ui::ViewController& presenter, bool presentInside, Completion completion) const;

    const std::string& name() const { return m_name; }
    SocialPlatform platform() const { return m_platform; }
    // "QQ", "新浪微博".
    std::string displayName() const;
    std::string clientId() const;
    std::string redirectURI() const;

    SocialSignIn(std::string name, SocialPlatform platform) : m_name(std::move(name)), m_platform(platform) {}

private:
    std::string m_name;
    SocialPlatform m_platform;
};

} // namespace kit
