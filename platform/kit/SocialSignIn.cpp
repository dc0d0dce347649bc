#include "platform/kit/SocialSignIn.h"

#include "platform/kit/SocialSignInSession.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kit {

std::shared_ptr<SocialSignIn> SocialSignIn::platformWithName(const std::string& name)
{
    if (name == kQQName) return std::make_shared<SocialSignIn>(name, SocialPlatform::QQ);
    if (name == kSinaName) return std::make_shared<SocialSignIn>(name, SocialPlatform::SinaWeibo);
    return nullptr;
}

std::string SocialSignIn::displayName() const { return m_platform == SocialPlatform::QQ ? "QQ" : "新浪微博"; }

std::string SocialSignIn::clientId() const { return SocialKit::shared().account(m_platform).appId; }

std::string SocialSignIn::redirectURI() const
{
    const auto& account = SocialKit::shared().account(m_platform);
    if (m_platform == SocialPlatform::QQ) return account.appId.empty() ? std::string() : SocialKit::kQQSchemePrefix + account.appId + "://oauth";
    return account.url;
}

void SocialSignIn::login(ui::ViewController& presenter, bool /*presentInside*/, Completion completion) const
{
    auto& kit = SocialKit::shared();
    SocialSignInSession::Configuration configuration{
        m_name,
        displayName(),
        m_platform == SocialPlatform::QQ ? "login_qq" : "login_sina",
        kit.applicationName(),
        clientId(),
        redirectURI(),
        kit.signInEndpoints(m_platform),
    };
    auto session = std::make_shared<SocialSignInSession>(std::move(configuration), std::move(completion));
    kit.setSignInSession(session);
    // The panel stands for the network's own sign-in page, which holds the whole phone until it
    // is answered: it covers the presenter's window, tab bar included, and not just its screen.
    ui::View* host = presenter.view().get();
    if (host->window()) host = host->window();
    session->start(*host);
}

} // namespace kit
