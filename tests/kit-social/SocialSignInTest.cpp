/*
 * Runs the kit's OAuth sign-in end to end against a local content server that plays the QQ and
 * Sina providers, over a screen in a headless window. Each sign-in shows a SocialConsentView over
 * the window. The helper taps its consent or cancel button, runs the main loop until the single
 * callback arrives and checks that the panel is gone. Faults set on each provider route make each
 * step fail in turn, and the stored accounts, the token expiry and the redirect parsing are
 * checked afterwards.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialConsentView.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/SocialSignIn.h"
#include "platform/kit/SocialSignInSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/OAuthProvider.h"
#include "tools/content-server/OAuthRoutes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>

namespace {

using contentserver::Fault;
using contentserver::OAuthProvider;
using contentserver::OAuthRoutes;
using kit::SocialSignIn;

constexpr double kIoTimeout = 10.0;
// The redirect URI the QQ sign-in sends; faults on the authorize route append their query to it.
constexpr const char* kQQRedirect = "lumekoqq101000001://oauth";

// Only the 0777 permission bits, read with stat, or 0 when the path cannot be read.
unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Sign-in against the content server's test provider, over a screen in a headless window.
class SocialSignInTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        // Configures both platforms with the server's client ids and points their endpoints at the
        // server. It then shows the screen in a key window for the panel to cover.
        ASSERT_TRUE(server.start());
        auto& kit = kit::SocialKit::shared();
        kit.setApplicationName("麓岩漫画");
        kit.setQQ(OAuthProvider::kQQClientId, "qq-secret", "http://127.0.0.1/share");
        kit.openSinaSSO(OAuthProvider::kSinaClientId, "sina-secret", "http://127.0.0.1:9/sina2/callback");
        for (auto [platform, name] : {std::pair{kit::SocialPlatform::QQ, "qq"}, {kit::SocialPlatform::SinaWeibo, "sina"}})
            kit.setSignInEndpoints(platform, endpoints(name));
        window = std::make_shared<ui::Window>();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The window and screen are released before the server stops.
        window.reset();
        screen.reset();
        server.stop();
    }

    kit::SocialSignInEndpoints endpoints(const std::string& platform) const
    {
        // Each endpoint is the server's base URL joined to that platform's route path, such as the
        // qq token route.
        auto url = [&](const char* endpoint) { return server.baseURL() + OAuthRoutes::path(platform, endpoint); };
        return {url("authorize"), url("token"), url("userinfo")};
    }

    kit::SocialConsentView* consentView() const
    {
        // Only direct subviews of the window are searched.
        for (auto& sub : window->subviews()) {
            if (auto* consent = dynamic_cast<kit::SocialConsentView*>(sub.get())) return consent;
        }
        return nullptr;
    }

    void tap(ui::View& view)
    {
        ui::Rect bounds = view.bounds();
        // Taps the centre of view after converting it to window coordinates; the nullptr target
        // means the window.
        ui::TouchSimulator(*window).tap(view.convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
    }

    // Starts a sign-in and answers the consent panel; the response once it came (bounded).
    std::optional<kit::SocialResponse> signIn(const std::string& name, bool consent = true)
    {
        auto platform = SocialSignIn::platformWithName(name);
        EXPECT_TRUE(platform);
        if (!platform) return std::nullopt;
        // Held in shared_ptrs so the callback still has valid storage if it fires after this call
        // returns.
        auto response = std::make_shared<std::optional<kit::SocialResponse>>();
        auto calls = std::make_shared<int>(0);
        platform->login(*screen, true, [response, calls](const kit::SocialResponse& r) {
            EXPECT_TRUE(foundation::RunLoop::isMainThread());
            *response = r;
            ++*calls;
        });
        auto* panel = consentView();
        EXPECT_TRUE(panel) << "the consent panel is over the presenting screen's window";
        if (!panel) return std::nullopt;
        tap(consent ? panel->consentButton() : panel->cancelButton());
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return response->has_value(); }, kIoTimeout));
        // runPending after the answer lets the panel's removal, and any stray second callback,
        // happen before the checks below.
        foundation::RunLoop::main().runPending();
        EXPECT_EQ(*calls, 1);
        EXPECT_EQ(consentView(), nullptr) << "the panel goes once the sign-in ended";
        return *response;
    }

    contentserver::ContentServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(SocialSignInTest, EachPlatformSignsInWithItsDemoUserAndKeepsTheAccountPrivately)
{
    struct Case {
        const char* platform;
        const char* user;
    } cases[] = {{"qq", "QQ体验用户"}, {"sina", "微博体验用户"}};
    // The capture spans both sign-ins, so neither token may appear in any logged line.
    foundation::LogCapture log;
    for (const auto& c : cases) {
        auto response = signIn(c.platform);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->responseCode, SocialSignIn::kResponseSuccess) << c.platform;
        EXPECT_EQ(response->platformName, c.platform);
        auto accounts = kit::SocialKit::shared().accounts();
        ASSERT_TRUE(accounts.count(c.platform)) << c.platform;
        const auto& account = accounts.at(c.platform);
        EXPECT_EQ(account.userName, c.user);
        EXPECT_EQ(account.iconURL, server.baseURL() + OAuthRoutes::path(c.platform, "avatar.jpg"));
        EXPECT_FALSE(account.accessToken.empty());
        EXPECT_GT(account.expiresAt, 0);
        EXPECT_FALSE(log.contains(account.accessToken)) << "the token is never logged";
    }
    EXPECT_EQ(kit::SocialKit::shared().accounts().size(), 2u) << "a second platform keeps the first";
    // The authorize request must carry the PKCE S256 method and the percent-encoded redirect URI.
    std::string target = server.lastTarget(OAuthRoutes::path("qq", "authorize"));
    EXPECT_NE(target.find("code_challenge_method=S256"), std::string::npos) << target;
    EXPECT_NE(target.find("redirect_uri=lumekoqq101000001%3A%2F%2Foauth"), std::string::npos) << target;
    auto file = kit::SocialAccountStore::filePath();
    // The account file and its folder end up owner-only.
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
}

TEST_F(SocialSignInTest, CancellingTheConsentAsksNothingAndStoresNothing)
{
    auto response = signIn("qq", false);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->responseCode, SocialSignIn::kResponseCancel);
    // Cancelling ends the sign-in before any request reaches the provider.
    EXPECT_EQ(server.requestCount(OAuthRoutes::path("qq", "authorize")), 0);
    EXPECT_TRUE(kit::SocialKit::shared().accounts().empty());
}

TEST_F(SocialSignInTest, EveryFailureEndsWithAnotherCodeAndLeavesTheStoredAccount)
{
    ASSERT_EQ(signIn("qq")->responseCode, SocialSignIn::kResponseSuccess);
    const auto before = kit::SocialKit::shared().accounts().at("qq");

    // A token answer whose access_token alone is 100 KiB.
    std::string bigAnswer = R"({"access_token":")" + std::string(100 * 1024, 'a') + R"("})";
    Fault refused, wrongState, tokenError, notJson, oversized, dropped, noName, noAvatar, htmlInfo;
    refused.redirectTo = std::string(kQQRedirect) + "?error=access_denied";
    wrongState.redirectTo = std::string(kQQRedirect) + "?code=abc&state=forged";
    tokenError.status = 400;
    tokenError.replaceBody = R"({"error":"invalid_grant"})";
    notJson.body = Fault::Body::NotJson;
    oversized.replaceBody = bigAnswer;
    dropped.dropConnection = true;
    noName.replaceBody = R"({"avatar_url":"http://127.0.0.1/a.jpg"})";
    noAvatar.replaceBody = R"({"nickname":"someone"})";
    htmlInfo.contentType = "text/html";
    struct Case {
        const char* name;
        const char* endpoint;
        Fault fault;
    } cases[] = {
        {"consent refused by the provider", "authorize", refused},
        {"a state that is not ours", "authorize", wrongState},
        {"provider error at the token step", "token", tokenError},
        {"token answer that is not JSON", "token", notJson},
        {"oversized token answer", "token", oversized},
        {"network failure", "token", dropped},
        {"user info without a user name", "userinfo", noName},
        {"user info without an avatar", "userinfo", noAvatar},
        {"user info of the wrong content type", "userinfo", htmlInfo},
    };
    for (const auto& c : cases) {
        // Clearing before each case keeps one case's fault from reaching the next.
        server.clearFaults();
        server.setFault(OAuthRoutes::path("qq", c.endpoint), c.fault);
        auto response = signIn("qq");
        ASSERT_TRUE(response) << c.name;
        EXPECT_NE(response->responseCode, SocialSignIn::kResponseSuccess) << c.name;
        EXPECT_NE(response->responseCode, SocialSignIn::kResponseCancel) << c.name;
        auto accounts = kit::SocialKit::shared().accounts();
        ASSERT_EQ(accounts.size(), 1u) << c.name;
        // Each failure leaves the earlier account and its token as they were.
        EXPECT_EQ(accounts.at("qq").accessToken, before.accessToken) << c.name;
    }
}

// However long a lifetime the provider claims, the stored expiry is a time after now within the
// longest lifetime the kit believes; a lifetime that is not a positive whole number gives none.
TEST_F(SocialSignInTest, TheTokensLifetimeIsBoundedWhateverTheProviderAnswers)
{
    using Session = kit::SocialSignInSession;
    struct Case {
        const char* expiresIn;
        // Values above kLongestTokenLifetime, including ones past the int64 range, are clamped to
        // it. Zero, negative, fractional, quoted and null values store 0.
        std::optional<std::int64_t> lifetime; // nothing: no expiry is stored
    } cases[] = {
        {"7200", 7200},
        {"9223372036854775807", Session::kLongestTokenLifetime},
        {"18446744073709551615", Session::kLongestTokenLifetime},
        {"315360001", Session::kLongestTokenLifetime},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"3600.5", std::nullopt},
        {"\"3600\"", std::nullopt},
        {"null", std::nullopt},
    };
    // The provider's own user info would refuse a token it did not make.
    Fault answer, info;
    info.status = 200;
    info.replaceBody = R"({"nickname":"someone","avatar_url":"http://127.0.0.1/a.jpg"})";
    server.setFault(OAuthRoutes::path("qq", "userinfo"), info);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        answer.replaceBody = std::string(R"({"access_token":"tok","expires_in":)") + c.expiresIn + "}";
        server.setFault(OAuthRoutes::path("qq", "token"), answer);
        // Seconds since the epoch, taken before the sign-in. The stored expiry must fall within 60
        // seconds after before plus the lifetime.
        auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
        auto response = signIn("qq");
        ASSERT_TRUE(response);
        ASSERT_EQ(response->responseCode, SocialSignIn::kResponseSuccess);
        auto stored = kit::SocialKit::shared().accounts().at("qq").expiresAt;
        if (!c.lifetime) {
            EXPECT_EQ(stored, 0);
            continue;
        }
        EXPECT_GE(stored, before + *c.lifetime);
        EXPECT_LE(stored, before + *c.lifetime + 60);
    }
}

// The panel stands for the network's own sign-in page: nothing of the app under it takes a touch
// until it is answered, not even what the window shows outside the presenting screen.
TEST_F(SocialSignInTest, TheConsentPanelCoversTheWholeWindowAndTakesEveryTouchUntilAnswered)
{
    int taps = 0;
    // A button along the bottom of the window that counts its taps.
    auto below = ui::Button::make(ui::ButtonType::System, {0, 617, 375, 50});
    below->addAction([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    window->addSubview(below);
    std::optional<int> code;
    SocialSignIn::platformWithName("qq")->login(*screen, true, [&](const kit::SocialResponse& r) { code = r.responseCode; });
    auto* panel = consentView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frame(), window->bounds());

    ui::TouchSimulator finger(*window);
    // Taps on the button, a corner and the middle all land on the panel.
    for (ui::Point point : {ui::Point{187, 642}, ui::Point{10, 10}, ui::Point{187, 333}}) finger.tap(point);
    EXPECT_EQ(taps, 0) << "a tap under the panel reaches nothing";
    EXPECT_FALSE(code) << "nor answers it";
    // A view added after the panel is still placed beneath it.
    window->addSubview(std::make_shared<ui::View>(window->bounds()));
    EXPECT_EQ(window->subviews().back().get(), panel) << "what the window shows later goes under the panel";

    tap(panel->cancelButton());
    EXPECT_EQ(code, SocialSignIn::kResponseCancel);
    EXPECT_EQ(consentView(), nullptr);
    // The view added above is removed so that the last tap can reach the button.
    window->subviews().back()->removeFromSuperview();
    finger.tap({187, 642});
    EXPECT_EQ(taps, 1) << "answered, the app takes touches again";
}

TEST_F(SocialSignInTest, AnUnregisteredPlatformFailsWithoutAsking)
{
    // Empty endpoints, then an empty Sina configuration, each fail the sign-in with
    // kResponseFailed before any authorize request.
    kit::SocialKit::shared().setSignInEndpoints(kit::SocialPlatform::SinaWeibo, {});
    EXPECT_EQ(signIn("sina")->responseCode, SocialSignIn::kResponseFailed);
    kit::SocialKit::shared().setSignInEndpoints(kit::SocialPlatform::SinaWeibo, endpoints("sina"));
    kit::SocialKit::shared().openSinaSSO("", "", "");
    EXPECT_EQ(signIn("sina")->responseCode, SocialSignIn::kResponseFailed);
    EXPECT_EQ(server.requestCount(OAuthRoutes::path("sina", "authorize")), 0);
    // A name with no sign-in platform yields none.
    EXPECT_FALSE(SocialSignIn::platformWithName("wechat"));
}

TEST_F(SocialSignInTest, ANewSignInEndsTheOneStillOpenAsCancelled)
{
    std::vector<int> codes;
    auto platform = SocialSignIn::platformWithName("qq");
    // The second login cancels the first at once, and the second stays open until its own cancel
    // tap.
    platform->login(*screen, true, [&](const kit::SocialResponse& r) { codes.push_back(r.responseCode); });
    platform->login(*screen, true, [&](const kit::SocialResponse& r) { codes.push_back(r.responseCode); });
    EXPECT_EQ(codes, std::vector<int>{SocialSignIn::kResponseCancel});
    ASSERT_NE(consentView(), nullptr);
    tap(consentView()->cancelButton());
    EXPECT_EQ(codes, (std::vector<int>{SocialSignIn::kResponseCancel, SocialSignIn::kResponseCancel}));
    EXPECT_EQ(consentView(), nullptr);
}

TEST(SocialSignInRedirectTest, TheCodeIsTakenOnlyFromOurRedirectWithOurState)
{
    // A code is taken only when the location is exactly the redirect path, the state matches, and
    // the code appears once, non-empty and validly percent-encoded. The fragment is dropped and
    // c%2F1 decodes to c/1.
    const std::string redirect = "http://127.0.0.1:9/sina2/callback";
    struct Case {
        std::string location;
        std::optional<std::string> code;
    } cases[] = {
        {redirect + "?code=c1&state=s", "c1"},
        {redirect + "?state=s&code=c%2F1#frag", "c/1"},
        {redirect + "?code=c1&state=t", std::nullopt},
        {redirect + "?code=c1", std::nullopt},
        {redirect + "?state=s", std::nullopt},
        {redirect + "?code=&state=s", std::nullopt},
        {redirect + "?error=access_denied&state=s", std::nullopt},
        {redirect + "?code=c1&state=s&code=c2", std::nullopt},
        {redirect + "?code=c%G1&state=s", std::nullopt},
        {redirect + "x?code=c1&state=s", std::nullopt},
        {"http://127.0.0.1:9/elsewhere?code=c1&state=s", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::SocialSignInSession::codeFromRedirect(c.location, redirect, "s"), c.code) << c.location;
}

} // namespace
