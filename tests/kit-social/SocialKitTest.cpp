/*
 * Checks SocialKit's configuration on the shared instance. After SetUp registers the app and
 * configures three networks, handleOpenURL accepts only URLs whose scheme belongs to a configured
 * network, reset drops them all, and share data and account settings persist between calls.
 */
#include "platform/kit/SocialKit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using kit::SocialKit;
using kit::SocialPlatform;

class SocialKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit().registerApp("key");
        kit().setWeChat("chat1234", "secret", "http://127.0.0.1/share/");
        kit().setQQ("1105", "qqkey", "http://127.0.0.1/share");
        kit().openSinaSSO("3921", "sinasecret", "http://127.0.0.1/sina2/callback");
    }
    SocialKit& kit() { return SocialKit::shared(); }

    testsupport::TestEnvironment environment;
};

TEST_F(SocialKitTest, OpenURLAnswersOnlyForTheRegisteredSchemes)
{
    struct Case {
        const char* url;
        bool handled;
    } cases[] = {
        {"chat1234://oauth?code=1", true},   {"lumekoqq1105://qzapp", true}, {"lumekowb3921://response", true},
        {"chat9999://oauth", false},         {"http://127.0.0.1/", false},  {"", false},
        {"no scheme at all", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kit().handleOpenURL(c.url), c.handled) << c.url;
}

TEST_F(SocialKitTest, AnUnconfiguredNetworkHandlesNothing)
{
    // After reset, URLs with the bare scheme prefixes match nothing.
    kit().reset();
    EXPECT_FALSE(kit().handleOpenURL("chat://x"));
    EXPECT_FALSE(kit().handleOpenURL("lumekoqq://x"));
    EXPECT_FALSE(kit().isRegistered());
}

TEST_F(SocialKitTest, ShareDataStaysSetForLaterSheets)
{
    kit().shareData().linkURL[SocialPlatform::QQ] = "http://127.0.0.1/comic/5";
    kit().shareData().sinaText = "text";
    EXPECT_EQ(SocialKit::shared().shareData().linkURL[SocialPlatform::QQ], "http://127.0.0.1/comic/5");
    // Timeline and Qzone report the app ids set for WeChat and QQ in SetUp.
    EXPECT_EQ(kit().account(SocialPlatform::WeChatTimeline).appId, "chat1234");
    EXPECT_EQ(kit().account(SocialPlatform::Qzone).appId, "1105");
}
