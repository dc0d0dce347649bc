#include "AppTestSupport.h"

#include "comics/LKHomeViewController.h"
#include "data/LKHttpRequest.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUDView.h"
#include "support/ServerAddress.h"
#include "tools/content-server/ContentServer.h"

using apptest::AppTest;

namespace {

// Bound for the wait on the unanswered request once the server lets it go.
constexpr double kIoTimeout = 10.0;
// Longer than any test here runs: the home page stays unanswered.
constexpr double kNeverAnswered = 600.0;

// The app launched against a server that takes the home-page request and does not answer it,
// once as a first launch (the guide hands over to the tabs) and once as a later one (the launch
// screen does).
class ProgressOverScreensTest : public AppTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(server.start());
        contentserver::Fault silent;
        silent.delaySeconds = kNeverAnswered;
        server.setFault(homePagePath(), silent);
        testsupport::pointAtServer(server.baseURL());
    }
    void TearDown() override
    {
        // Stopping ends the server's delay; the answer arrives before the next test starts.
        server.stop();
        foundation::RunLoop::main().runUntil([] { return LKHttpRequest::shareDefault().pendingCount() == 0; },
                                             kIoTimeout);
        AppTest::TearDown();
    }

    static std::string homePagePath()
    {
        const std::string path = LKHomeViewController::kHomePageTemplate;
        return path.substr(0, path.find('?'));
    }

    contentserver::ContentServer server;
};

INSTANTIATE_TEST_SUITE_P(Launches, ProgressOverScreensTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& testInfo) { return testInfo.param ? "First" : "Later"; });

} // namespace

TEST_P(ProgressOverScreensTest, TheHomeTabsSpinnerLiesOverTheTabsWhileTheFirstPageLoads)
{
    const bool firstLaunch = GetParam();
    if (!firstLaunch) {
        foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
    }
    auto delegate = launch();
    if (firstLaunch) {
        // The guide's last page ends in the tabs.
        delegate->installTabBar();
    } else {
        advance(2.1);
    }
    ASSERT_NE(tabBar(), nullptr);

    auto hud = kit::ProgressHUD::shared();
    ASSERT_TRUE(hud->isVisible());
    ASSERT_NE(hud->view(), nullptr);
    const ui::View* front = currentWindow()->subviews().back().get();
    EXPECT_EQ(front, hud->view().get()) << "the spinner lies under the tabs";
}
