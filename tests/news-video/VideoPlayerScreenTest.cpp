/*
 * Drives the game-video and episode player screens inside the shared video fixture, pushing each
 * controller onto the navigation stack and then settling it. The tests check four things: the
 * related-video requests and their paging, what a tapped row plays and shares, how the layout
 * follows device orientation, and release. Most tests point the players at URLs the server answers
 * 404, so no real decoding happens. The last test plays a real generated clip and skips when no
 * clip can be made. Each open helper settles before it returns, so the first related-video request
 * has already been answered when a test starts checking.
 */
#include "VideoScreenTest.h"

#include "news/LKComicVideoPlayController.h"
#include "news/LKGameVideoPlayerController.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/ui/AlertController.h"
#include "tools/content-server/VideoClips.h"

using namespace videotest;
using nlohmann::json;

namespace {

// Adds helpers that open either player in one step, and that read or change the application's
// orientation state, on top of the video fixture's server and navigation setup.
class VideoPlayerScreenTest : public VideoScreenTest {
protected:
    // A URL the server answers 404: the players then fail fast, without a clip being made.
    std::string missingVideo(int n) const { return server.baseURL() + "/video/game/0.mp4?n=" + std::to_string(n); }

    // The default id is the one the query assertions look for. The record's title is the one the
    // navigation bar shows until a row is tapped.
    std::shared_ptr<LKGameVideoPlayerController> openGame(const std::string& id = "812")
    {
        auto player = std::make_shared<LKGameVideoPlayerController>();
        player->setGameVideoModel(gameRecord(id, "攻略视频", missingVideo(0)));
        push(player);
        // Settling here lets the related-video request for this id finish, so callers can read
        // videoListArrM and the refresh controls at once.
        settle();
        return player;
    }

    // Episode i plays missingVideo(i), counting from 1. Opening with 3 therefore starts on
    // missingVideo(1), and the third row plays missingVideo(3).
    std::shared_ptr<LKComicVideoPlayController> openAnime(int count)
    {
        auto player = std::make_shared<LKComicVideoPlayController>();
        player->setVideoListArrM(episodes(count, [this](int i) { return missingVideo(i); }));
        push(player);
        settle();
        return player;
    }

    // The mask is read from the shared application on every call, so it shows whatever the
    // delegate answers for the screen now on top.
    unsigned mask() const { return ui::Application::shared().supportedInterfaceOrientations(); }
    void turn(ui::InterfaceOrientation orientation) { ui::Application::shared().setDeviceOrientation(orientation); }
};

} // namespace

// Checks the first related-video request and the one sent when the list loads more.
TEST_F(VideoPlayerScreenTest, RelatedVideosComeByPageForTheHandedInVideo)
{
    // The device id comes from settings, so it must be set before the controller builds its first
    // query.
    foundation::Settings::shared().set(LKNewsSettingKeys::kVideoInfoImei, "info-device");
    auto player = openGame();
    std::string query = lastQuery(kRelatedPath);
    // The query carries the id handed in with the record, page 0 and a page size of 16.
    EXPECT_NE(query.find("&pkgname=com.nordvale.playclips&imei=info-device&versionname=1.0.2&id=812&page=0&limit=16"),
              std::string::npos)
        << query;
    // The unknown video's answer has no "chapter": an empty list, and the controls are installed.
    EXPECT_TRUE(player->videoListArrM().empty());
    // ASSERT here, because the next line dereferences the header.
    ASSERT_TRUE(kit::Refresh::hasHeader(*player->tableView()));
    EXPECT_EQ(kit::Refresh::header(*player->tableView())->ignoredContentInsetTop(), 15);
    // Loading more asks for the next page of the same id: page 0 becomes page 1.
    loadMore(*player->tableView());
    EXPECT_NE(lastQuery(kRelatedPath).find("&id=812&page=1&limit=16"), std::string::npos);
    EXPECT_FALSE(kit::Refresh::isFooterRefreshing(*player->tableView()));
}

// Uses a catalogue video with known relations so that the rows, and what a tap does, can be
// compared with the catalogue.
TEST_F(VideoPlayerScreenTest, RelatedRowsFillAndATapPlaysTheRowButAsksForTheFirstVideosRelations)
{
    const contentserver::GameVideo& video = server.catalogue().gameVideos().front();
    auto player = openGame(std::to_string(video.id));
    auto related = server.catalogue().relatedVideos(video.id);
    ASSERT_FALSE(related.empty());
    // The first page holds at most 16 rows, the limit sent in the query.
    ASSERT_EQ(player->videoListArrM().size(), std::min<std::size_t>(related.size(), 16));
    EXPECT_EQ(player->videoListArrM()[0]->title(), related[0]->title);
    EXPECT_EQ(player->navigationTitle()->text(), "攻略视频");

    // Layout first: cellForRowAtIndexPath only returns cells that have been laid out.
    player->tableView()->layoutIfNeeded();
    auto row = player->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    tapView(*row);
    settle();
    EXPECT_EQ(player->navigationTitle()->text(), related[0]->title);
    EXPECT_EQ(player->playerView()->videoURL(), *player->videoListArrM()[0]->url());
    // A tap changes what plays and the title. It does not change the record's own URL.
    EXPECT_EQ(player->videoURL(), missingVideo(0)) << "the first video's URL stays";

    // Pulling down reloads page 0 for the video the screen opened with, not for the tapped row.
    pullDown(*player->tableView());
    EXPECT_NE(lastQuery(kRelatedPath).find("&id=" + std::to_string(video.id) + "&page=0&limit=16"), std::string::npos);
}

// With the related path failing, both refresh controls must still end and the loaded rows stay as
// they were.
TEST_F(VideoPlayerScreenTest, AFailedRelatedPageEndsRefreshingAndKeepsTheRows)
{
    const contentserver::GameVideo& video = server.catalogue().gameVideos().front();
    auto player = openGame(std::to_string(video.id));
    std::size_t rows = player->videoListArrM().size();
    contentserver::Fault fault;
    fault.status = 500;
    // Every later request to the related path now gets a 500.
    server.setFault(kRelatedPath, fault);
    pullDown(*player->tableView());
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*player->tableView()));
    loadMore(*player->tableView());
    EXPECT_FALSE(kit::Refresh::isFooterRefreshing(*player->tableView()));
    EXPECT_EQ(player->videoListArrM().size(), rows);
    // Page 1 after one failed load-more shows that the page counter keeps its advance when the
    // load fails.
    EXPECT_EQ(player->pageNumber(), 1) << "a failed load-more does not step back";
}

// Checks the portrait layout, the full-screen landscape layout, and that the portrait-only mask
// returns once the screen is gone.
TEST_F(VideoPlayerScreenTest, TurningTheDeviceMovesThePlayerAndReleaseGoesBackToPortrait)
{
    EXPECT_EQ(mask(), ui::InterfaceOrientationMaskPortrait);
    std::weak_ptr<LKComicVideoPlayController> weak = openAnime(2);
    auto player = weak.lock();
    // Only while the player is up does the application allow every orientation.
    EXPECT_EQ(mask(), ui::InterfaceOrientationMaskAll);
    // The player is 16:9 across the 375-point width, below the 64-point bar: 375 × 0.5625 =
    // 210.9375 high.
    EXPECT_EQ(player->playerView()->frame(), (ui::Rect{0, 64, 375, 375 * 0.5625}));
    ui::Rect listFrame = player->tableView()->frame();
    // The list fills the rest: y = 64 + 210.9375 = 274.9375, height = 667 − 274.9375 = 392.0625.
    EXPECT_EQ(listFrame, (ui::Rect{0, 64 + 375 * 0.5625, 375, 667 - (64 + 375 * 0.5625)}));

    turn(ui::InterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(player->navigationView()->isHidden());
    // In landscape the player fills the 667-point width at 16:9: 667 × 0.5625 = 375.1875 high. The
    // bar is hidden.
    EXPECT_EQ(player->playerView()->frame(), (ui::Rect{0, 0, 667, 667 * 0.5625}));
    EXPECT_TRUE(player->playerView()->isFullScreen());
    // The list keeps its portrait frame while the player covers the screen.
    EXPECT_EQ(player->tableView()->frame(), listFrame);

    turn(ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(player->navigationView()->isHidden());
    EXPECT_EQ(player->playerView()->frame(), (ui::Rect{0, 64, 375, 375 * 0.5625}));

    // Upside-down keeps the portrait layout and shows the bar.
    turn(ui::InterfaceOrientation::PortraitUpsideDown);
    EXPECT_FALSE(player->navigationView()->isHidden());
    EXPECT_EQ(player->playerView()->frame(), (ui::Rect{0, 64, 375, 375 * 0.5625}));

    // Leaving in landscape: once the screen is released the application is portrait-only again.
    turn(ui::InterfaceOrientation::LandscapeLeft);
    // Drops the test's strong reference, so that weak expiring after the pop proves the navigation
    // stack held the last one.
    player.reset();
    navigation->popViewController(true);
    finishTransition();
    settle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(mask(), ui::InterfaceOrientationMaskPortrait);
    // The device was left in landscape, yet the interface returns to portrait once the mask
    // narrows.
    EXPECT_EQ(ui::Application::shared().interfaceOrientation(), ui::InterfaceOrientation::Portrait);
}

// Opens three episodes, shares the first, then taps the third row and shares again.
TEST_F(VideoPlayerScreenTest, ATappedRowPlaysAndNamesTheShare)
{
    auto player = openAnime(3);
    EXPECT_EQ(player->navigationTitle()->text(), "第一集");
    EXPECT_EQ(player->playerView()->videoURL(), missingVideo(1));
    // The 404 URL ends in a load failure, so nothing is still loading when the share runs.
    ASSERT_TRUE(waitFor([&] { return player->playerView()->isLoadFailed(); }));

    player->shareButtonAction();
    auto& data = kit::SocialKit::shared().shareData();
    // The Weibo text embeds the title of the playing episode and its URL.
    EXPECT_EQ(data.sinaText, "我正在使用麓岩漫画看[第一集]---" + missingVideo(1));
    auto* sheet = dynamic_cast<ui::AlertController*>(player->presentedViewController());
    ASSERT_TRUE(sheet);
    // Closes the share sheet without animation, so the table can be tapped next.
    player->dismissViewController(false);
    finishTransition();

    player->tableView()->layoutIfNeeded();
    // Row 2 holds episode 3, because episodes count from 1.
    tapView(*player->tableView()->cellForRowAtIndexPath({0, 2}));
    settle();
    EXPECT_EQ(player->navigationTitle()->text(), "第3集");
    EXPECT_EQ(player->playerView()->videoURL(), missingVideo(3));
    // The controller's own URL still names episode 1. Only the player view moved on.
    EXPECT_EQ(player->videoURL(), missingVideo(1));

    player->shareButtonAction();
    using kit::SocialPlatform;
    // These four networks get the URL of the row that is playing, not episode 1's URL.
    for (SocialPlatform platform : {SocialPlatform::QQ, SocialPlatform::Qzone, SocialPlatform::WeChatSession,
                                    SocialPlatform::WeChatTimeline}) {
        EXPECT_EQ(data.linkURL[platform], missingVideo(3));
    }
    EXPECT_EQ(data.messageType[SocialPlatform::QQ], "0");
    EXPECT_EQ(data.messageType[SocialPlatform::WeChatSession], "0");
    EXPECT_EQ(data.messageType[SocialPlatform::WeChatTimeline], "1");
    EXPECT_EQ(data.urlResourceType[SocialPlatform::Qzone], "0");
    EXPECT_EQ(data.urlResourceType[SocialPlatform::SinaWeibo], "2");
    EXPECT_EQ(data.sinaText, "我正在使用麓岩漫画看[第3集]---" + missingVideo(3));
}

// With no episodes the screen has no title label, plays nothing and has no rows, yet sharing still
// presents the sheet.
TEST_F(VideoPlayerScreenTest, AnEmptyEpisodeListPlaysNothingAndSharesNoLink)
{
    auto player = openAnime(0);
    EXPECT_FALSE(player->navigationTitle());
    EXPECT_TRUE(player->playerView()->videoURL().empty());
    EXPECT_EQ(player->tableView()->numberOfRowsInSection(0), 0);
    player->shareButtonAction();
    // Nothing is written to the shared data: both the link map and the Weibo text stay empty.
    EXPECT_TRUE(kit::SocialKit::shared().shareData().linkURL.empty());
    EXPECT_TRUE(kit::SocialKit::shared().shareData().sinaText.empty());
    EXPECT_TRUE(dynamic_cast<ui::AlertController*>(player->presentedViewController()));
}

// A tap on the back control inside the player view pops the screen and releases it, leaving the
// root on top.
TEST_F(VideoPlayerScreenTest, ThePlayersBackControlPopsTheScreen)
{
    std::weak_ptr<LKGameVideoPlayerController> weak = openGame();
    // The weak_ptr is locked only for the call, so no strong reference outlives this line.
    weak.lock()->playerView()->backButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    finishTransition();
    settle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(top(), root.get());
}

// Plays a real generated clip, checks playback and frame size in both orientations, and checks
// release afterwards.
TEST_F(VideoPlayerScreenTest, AGameVideoPlaysInTheWindowTurnsToFullScreenAndGoesBack)
{
    contentserver::VideoClips clips(contentserver::VideoClips::defaultDirectory());
    // Clip 0 is made on demand; when it cannot be made here, the test is skipped rather than
    // failed.
    if (!clips.bytes(0)) GTEST_SKIP() << "ffmpeg cannot make clips here";
    const contentserver::GameVideo* video = nullptr;
    // The loop keeps the last catalogue video served from clip 0, so its expected duration is
    // durationOf(0).
    for (const auto& candidate : server.catalogue().gameVideos()) {
        if (contentserver::VideoClips::clipForGameVideo(candidate.id) == 0) video = &candidate;
    }
    ASSERT_TRUE(video);
    auto record = gameRecord(std::to_string(video->id), video->title,
                             server.baseURL() + contentserver::Catalogue::gameVideoPath(video->id));
    std::weak_ptr<LKGameVideoPlayerController> weak;
    {
        auto player = std::make_shared<LKGameVideoPlayerController>();
        weak = player;
        player->setGameVideoModel(record);
        push(player);
        settle();
        auto view = player->playerView();
        // More than one second of playback and more than ten drawn frames show that frames are
        // actually decoded and shown.
        ASSERT_TRUE(waitFor([&] { return view->currentTime() > 1.0; })) << "the video does not play";
        EXPECT_GT(view->framesDrawn(), 10);
        EXPECT_NEAR(view->duration(), contentserver::VideoClips::durationOf(0), 0.25);
        snapshot("game-player-portrait.png");

        turn(ui::InterfaceOrientation::LandscapeRight);
        long drawn = view->framesDrawn();
        // Waits for at least three new frames, so the picture checked below was drawn after the
        // turn.
        ASSERT_TRUE(waitFor([&] { return view->framesDrawn() > drawn + 2; }));
        // 1334 is twice the 667-point landscape width, so the frames are rendered at the new size.
        EXPECT_EQ(view->pictureView()->image()->pixelWidth(), 1334) << "frames follow the new size";
        snapshot("game-player-landscape.png");
        turn(ui::InterfaceOrientation::Portrait);
    }
    navigation->popViewController(true);
    finishTransition();
    settle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(mask(), ui::InterfaceOrientationMaskPortrait);
}
