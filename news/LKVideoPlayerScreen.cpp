/*
 * Builds and runs a video screen. initUI puts a share button in the navigation bar, makes the
 * video list through tableView(), adds the player view, and plays the first video the subclass
 * gives. A tapped row goes through videoAt() to play(), which reuses the one player view. Rotation
 * moves that view between its place under the navigation view and the top edge. The rotation
 * switch goes on at the end of initUI and off in the destructor, and the share action reads the
 * player view's current URL and the navigation title.
 */
#include "news/LKVideoPlayerScreen.h"

#include "data/KVB_View.h"
#include "frame/LKRotationSwitch.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

LKVideoPlayerScreen::LKVideoPlayerScreen(double rowHeight, std::string cellNibName)
    : m_rowHeight(rowHeight)
    , m_cellNibName(std::move(cellNibName))
{
}

LKVideoPlayerScreen::~LKVideoPlayerScreen()
{
    // Undoes the LKRotationSwitch::set(true) at the end of initUI, so the switch does not stay on
    // once the screen is gone.
    LKRotationSwitch::set(false);
    // m_playerView is still null when viewDidLoad never ran, hence the check.
    if (m_playerView) m_playerView->cancelAutoFadeOutControlBar();
}

void LKVideoPlayerScreen::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
}

void LKVideoPlayerScreen::viewWillDisappear(bool animated)
{
    LKViewController::viewWillDisappear(animated);
    // Brings the status bar back whenever the screen goes away, whatever the player did with it.
    ui::Application::shared().setStatusBarHidden(false);
}

ui::Rect LKVideoPlayerScreen::playerFrame(double screenWidth, bool landscape)
{
    // The height always keeps the 16:9 ratio of the full width: a 375-wide screen gives 375 *
    // 0.5625 = 210.9375. Only the top changes, from kNavigationHeight in portrait to 0 in
    // landscape.
    return {0, landscape ? 0 : kNavigationHeight, screenWidth, screenWidth * kPlayerAspect};
}

void LKVideoPlayerScreen::initUI()
{
    auto share = ui::Button::make(ui::ButtonType::System, {0, 0, kShareButtonSide, kShareButtonSide});
    if (auto image = ui::Image::named("wp_share")) {
        share->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                                  ui::ControlStateNormal);
    }
    // The button's action and the player's go-back block hold only this weak pointer, so neither
    // keeps the screen alive, and each does nothing once the screen is gone.
    std::weak_ptr<LKVideoPlayerScreen> weak = sharedAs<LKVideoPlayerScreen>();
    share->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->shareButtonAction();
    }, ui::ControlEventTouchUpInside);
    setNavigationRightButton(share);

    // This first call to tableView() makes the list and adds it to the view, before the player
    // view is added below.
    if (auto table = tableView()) table->setContentInset({0, 0, 0, 0});

    m_playerView = std::make_shared<kit::VideoPlayerView>();
    // Starts in the portrait frame; willRotateToInterfaceOrientation moves it later.
    m_playerView->setFrame(playerFrame(ui::Screen::main().bounds().width(), false));
    view()->addSubview(m_playerView);

    // An empty episode list has no first video: the player stays empty and nothing plays.
    if (std::optional<Video> first = firstVideo()) {
        // m_videoURL keeps only this first URL; play() hands later URLs straight to the player
        // view.
        m_videoURL = first->url;
        setNavigationTitleText(first->title);
        m_playerView->setVideoURL(m_videoURL);
        m_playerView->setVideoGravity(kit::VideoGravity::ResizeAspect);
        m_playerView->autoPlayTheVideo();
    }
    m_playerView->setGoBackBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Pops with animation only when the screen sits in a navigation controller.
        if (auto* navigation = self->navigationController()) navigation->popViewController(true);
    });
    LKRotationSwitch::set(true);
}

std::shared_ptr<ui::TableView> LKVideoPlayerScreen::tableView()
{
    // The view holds the list strongly and the screen only weakly, so while the view keeps it,
    // later calls return the same list instead of making another.
    if (auto table = m_tableView.lock()) return table;
    ui::Rect screen = ui::Screen::main().bounds();
    // The list starts where the portrait player ends: on a 375-wide screen, top is
    // kNavigationHeight + 210.9375, and the height is whatever is left of the screen.
    double top = kNavigationHeight + screen.width() * kPlayerAspect;
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, top, screen.width(), screen.height() - top},
                                                 ui::TableViewStyle::Plain);
    table->setBackgroundColor(ui::Color::clear());
    auto self = sharedAs<LKVideoPlayerScreen>();
    // The screen answers for the list itself, through numberOfRowsInSection and
    // didSelectRowAtIndexPath.
    table->setDelegate(self);
    table->setDataSource(self);
    table->setRowHeight(m_rowHeight);
    table->setSeparatorColor(ui::Color::white());
    table->setSeparatorStyle(ui::TableViewSeparatorStyle::SingleLine);
    // Rows come from the nib the subclass passed to the constructor, under kCellIdentifier.
    table->registerNib(m_cellNibName, kCellIdentifier);
    view()->addSubview(table);
    m_tableView = table;
    return table;
}

int LKVideoPlayerScreen::numberOfRowsInSection(ui::TableView&, int) { return rowCount(); }

void LKVideoPlayerScreen::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // A row the list no longer holds gives no video, and the tap is ignored.
    if (std::optional<Video> video = videoAt(indexPath.row)) play(*video);
}

void LKVideoPlayerScreen::play(const Video& video)
{
    // The title changes even when there is no player view to play in.
    setNavigationTitleText(video.title);
    if (!m_playerView) return;
    // The player is reset before it gets the new URL, so the previous video does not go on
    // playing.
    m_playerView->resetToPlayNewURL();
    m_playerView->setVideoURL(video.url);
    m_playerView->autoPlayTheVideo();
}

void LKVideoPlayerScreen::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double)
{
    if (!m_playerView) return;
    m_playerView->setInterfaceOrientation(orientation);
    double width = ui::Screen::main().bounds().width();
    // Orientations that are neither portrait nor landscape pass the orientation to the player and
    // leave the frames as they are.
    if (orientation == ui::InterfaceOrientation::Portrait) {
        if (navigationView()) navigationView()->setHidden(false);
        m_playerView->setFrame(playerFrame(width, false));
    } else if (ui::isLandscape(orientation)) {
        if (navigationView()) navigationView()->setHidden(true);
        m_playerView->setFrame(playerFrame(width, true));
    }
}

std::string LKVideoPlayerScreen::currentTitle() const
{
    // Empty when there is no title label.
    return navigationTitle() ? navigationTitle()->text() : std::string();
}

void LKVideoPlayerScreen::shareButtonAction()
{
    // Reads the player view's URL, which play() changes, so the video playing now is shared, not
    // m_videoURL.
    std::string url = m_playerView ? m_playerView->videoURL() : std::string();
    std::string title = currentTitle();
    kit::SocialShareData& data = kit::SocialKit::shared().shareData();
    using kit::SocialPlatform;
    // With nothing playing there is no link to share; the data other screens left stays.
    if (!url.empty()) {
        // Each of the four link platforms gets the same URL.
        for (SocialPlatform platform : {SocialPlatform::QQ, SocialPlatform::Qzone, SocialPlatform::WeChatSession,
                                        SocialPlatform::WeChatTimeline}) {
            data.linkURL[platform] = url;
        }
        data.messageType[SocialPlatform::QQ] = "0";
        data.urlResourceType[SocialPlatform::Qzone] = "0";
        data.messageType[SocialPlatform::WeChatSession] = "0";
        data.messageType[SocialPlatform::WeChatTimeline] = "1";
        // The title goes in for kShareTitleWord and the URL for kSinaLinkWord.
        data.sinaText = foundation::fillText(kSinaTextFormat, {{kShareTitleWord, title}, {kSinaLinkWord, url}});
        data.urlResourceType[SocialPlatform::SinaWeibo] = "2";
    }
    // The sheet gets the app key from settings, a text with the title only, a screenshot of the
    // screen's view, five platforms, and this screen as its delegate.
    kit::SocialShareSheet::present(*this, foundation::Settings::shared().value(LKSettingKeys::kShareAppKey),
                                   foundation::fillText(kShareTextFormat, {{kShareTitleWord, title}}), KVB_View::screenShot(*view()),
                                   {SocialPlatform::WeChatSession, SocialPlatform::WeChatTimeline,
                                    SocialPlatform::SinaWeibo, SocialPlatform::QQ, SocialPlatform::Qzone},
                                   sharedAs<LKVideoPlayerScreen>());
}

// Finishing a share changes nothing on this screen.
void LKVideoPlayerScreen::didFinishShare(const kit::SocialShareResponse&) {}
