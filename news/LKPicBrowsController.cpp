/*
 * Builds the wallpaper browser's view and drives its full-screen carousel. The carousel is made on
 * first use and asks the screen for its item count and item views, and each item view loads its
 * record's picture from the web. A tap on an item animates the bottom bar between just below the
 * screen and `kBottomBarHeight` above the bottom edge. The bar's save and share buttons act on the
 * carousel's current index and record. `setIndex` must be called before the view loads, because
 * `viewDidLoad` reads `m_index` to pick the starting item.
 */
#include "news/LKPicBrowsController.h"

#include "frame/LKRows.h"
#include "frame/LKSettingKeys.h"
#include "news/LKPicCell.h"
#include "news/LKSavePhotoManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebImageManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kButtonSide = 50;

// The button's center y is half the bar height, so the 50-point button sits vertically centred in
// the 100-point bar.
std::shared_ptr<ui::Button> addBarButton(ui::View& bar, const std::shared_ptr<LKPicBrowsController>& owner,
                                         double centerX, const char* imageName,
                                         void (LKPicBrowsController::*action)(ui::Control&))
{
    auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, kButtonSide, kButtonSide});
    button->setCenter({centerX, LKPicBrowsController::kBottomBarHeight / 2});
    button->setImage(ui::Image::named(imageName), ui::ControlStateNormal);
    std::weak_ptr<LKPicBrowsController> weak = owner;
    // The target captures a weak pointer rather than `owner`, so the button never keeps the screen
    // alive. A tap that arrives after the screen is gone is dropped.
    button->addTarget(weak, [weak, action](ui::Control& sender) {
        if (auto self = weak.lock()) ((*self).*action)(sender);
    }, ui::ControlEventTouchUpInside);
    bar.addSubview(button);
    return button;
}

// The interface file: the screen's view and the bottom bar with the save button on the left
// and the share button on the right, wired to the screen.
std::shared_ptr<ui::View> buildBrowser(ui::ViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    // The bar's top starts at the screen's height, so it begins hidden just below the visible
    // area.
    auto bar = std::make_shared<ui::View>(ui::Rect{0, screen.height(), screen.width(), LKPicBrowsController::kBottomBarHeight});
    root->addSubview(bar);
    // Only a browser owner gets its bar and buttons wired; any other owner gets the bare view and
    // bar.
    if (auto* browser = dynamic_cast<LKPicBrowsController*>(owner)) {
        auto self = browser->sharedAs<LKPicBrowsController>();
        browser->setBottomView(bar);
        // Save is centred at a quarter of the width and share at three quarters. On a 375-point
        // screen that puts them at 93.75 and 281.25.
        addBarButton(*bar, self, screen.width() / 4, "wp_save", &LKPicBrowsController::saveImage);
        addBarButton(*bar, self, screen.width() * 3 / 4, "wp_share", &LKPicBrowsController::shareImage);
    }
    return root;
}

// Registers the builder under `kNibName`, the name the constructor passes to `LKViewController`.
const ui::NibRegistration kBrowserFile(LKPicBrowsController::kNibName, buildBrowser);

} // namespace

LKPicBrowsController::LKPicBrowsController() : LKViewController(kNibName) {}

LKPicBrowsController::~LKPicBrowsController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKPicBrowsController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    ui::Rect screen = ui::Screen::main().bounds();
    // Sets the same hidden frame again, and gives the bar its half-transparent black background.
    if (auto bar = bottomView()) {
        bar->setBackgroundColor(ui::Color::black().withAlpha(kBottomBarAlpha));
        bar->setFrame({0, screen.height(), screen.width(), kBottomBarHeight});
    }
    // This is the first call to `carouselView()`, so the carousel is made and added here. The
    // 64-bit index is narrowed to `int`.
    carouselView()->setCurrentItemIndex(static_cast<int>(m_index));
    setNavigationTitleText(kTitle);
    // Clipping keeps the hidden bar invisible, since it lies wholly below the view's bottom edge.
    view()->setClipsToBounds(true);
}

const std::shared_ptr<LKPicBrowsController::PicList>& LKPicBrowsController::picArrM()
{
    if (!m_picArrM) m_picArrM = std::make_shared<PicList>();
    return m_picArrM;
}

const std::shared_ptr<kit::Carousel>& LKPicBrowsController::carouselView()
{
    if (m_carouselView) return m_carouselView;
    ui::Rect screen = ui::Screen::main().bounds();
    // It starts under the 64-point bar and is as tall as the screen: its lower part lies past
    // the screen's edge, where the view clips it.
    m_carouselView = std::make_shared<kit::Carousel>(ui::Rect{0, kNavigationHeight, screen.width(), screen.height()});
    m_carouselView->setType(kit::CarouselType::Rotary);
    m_carouselView->setPagingEnabled(true);
    // `sharedAs` requires that the screen is already owned by a `shared_ptr`. The screen itself
    // serves as both data source and delegate.
    auto self = sharedAs<LKPicBrowsController>();
    m_carouselView->setDataSource(self);
    m_carouselView->setDelegate(self);
    view()->addSubview(m_carouselView);
    return m_carouselView;
}

std::shared_ptr<LKComicPicModel> LKPicBrowsController::recordAt(std::int64_t index)
{
    // A null record is possible, and every caller handles it as "no wallpaper here".
    return LKRows::at(*picArrM(), index);
}

void LKPicBrowsController::setImageView(ui::ImageView& imageView, std::int64_t index)
{
    auto record = recordAt(index);
    // A null record loads an empty URL, which leaves the loading picture in place.
    kit::WebImage::setImage(imageView, record ? record->picture().value_or("") : "", LKPicCell::kPlaceholder,
                            kit::WebImageRetryFailed);
}

// The count is read from the shared list whenever the carousel asks for it.
int LKPicBrowsController::numberOfItemsInCarousel(kit::Carousel&) { return static_cast<int>(picArrM()->size()); }

std::shared_ptr<ui::View> LKPicBrowsController::carouselViewForItem(kit::Carousel& carousel, int index,
                                                                    std::shared_ptr<ui::View> reusing)
{
    // A recycled view that is an image view is refilled. Anything else is replaced by a new image
    // view sized to the carousel's bounds.
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(reusing);
    if (!imageView) {
        imageView = std::make_shared<ui::ImageView>(carousel.bounds());
        imageView->setContentMode(ui::ContentMode::ScaleToFill);
    }
    setImageView(*imageView, index);
    return imageView;
}

// Nothing happens on a page change; the buttons read the current index when pressed.
void LKPicBrowsController::carouselCurrentItemIndexDidChange(kit::Carousel&) {}

void LKPicBrowsController::carouselDidSelectItem(kit::Carousel&, int) { toggleBottomView(); }

void LKPicBrowsController::toggleBottomView()
{
    auto bar = bottomView();
    if (!bar) return;
    // Brought to the front so the carousel's items cannot cover it.
    view()->bringSubviewToFront(bar.get());
    // The flag flips before the animation starts, so a second tap during the animation reverses
    // it. On a 667-point screen the bar moves between tops of 567 and 667.
    m_bootomViewIsShow = !m_bootomViewIsShow;
    ui::Rect screen = ui::Screen::main().bounds();
    double top = m_bootomViewIsShow ? screen.height() - kBottomBarHeight : screen.height();
    ui::Animator::animate(kBottomBarDuration, [bar, top, screen] {
        bar->setFrame({0, top, screen.width(), kBottomBarHeight});
    });
}

bool LKPicBrowsController::showsWallpaper()
{
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(carouselView()->currentItemView());
    // An image equal to the loading picture counts as not yet arrived.
    return imageView && imageView->image() && imageView->image() != ui::Image::named(LKPicCell::kPlaceholder);
}

void LKPicBrowsController::saveImage(ui::Control&)
{
    // Only a wallpaper that has arrived is saved, never the loading picture in its place, and
    // it is saved as it was downloaded: what the screen shows may be a smaller copy of it.
    auto record = recordAt(carouselView()->currentItemIndex());
    // A missing wallpaper and a missing record both show the failure message.
    if (!showsWallpaper() || !record) {
        LKSavePhotoManager::showResult(false);
        return;
    }
    // The saved file is the one the image manager downloaded for the record's URL.
    LKSavePhotoManager::saveImage(kit::WebImageManager::shared().downloadedFile(record->picture().value_or("")),
                                  kAlbumTitle);
}

void LKPicBrowsController::shareImage(ui::Control&)
{
    auto& carousel = carouselView();
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(carousel->currentItemView());
    auto record = recordAt(carousel->currentItemIndex());
    // Without a shown image or a record, the tap does nothing and no message appears.
    if (!imageView || !imageView->image() || !record) return;
    // `links` refers into the shared share data, so this URL stays there until the next share
    // overwrites it.
    auto& links = kit::SocialKit::shared().shareData().linkURL;
    std::string picture = record->picture().value_or("");
    // Sina Weibo is offered in the sheet but gets no link here.
    for (auto platform : {kit::SocialPlatform::QQ, kit::SocialPlatform::Qzone, kit::SocialPlatform::WeChatSession,
                          kit::SocialPlatform::WeChatTimeline}) {
        links[platform] = picture;
    }
    // The sheet shares the image as displayed, with the app key taken from settings.
    kit::SocialShareSheet::present(*this, foundation::Settings::shared().value(LKSettingKeys::kShareAppKey),
                                   kShareText, imageView->image(),
                                   {kit::SocialPlatform::WeChatSession, kit::SocialPlatform::WeChatTimeline,
                                    kit::SocialPlatform::SinaWeibo, kit::SocialPlatform::QQ, kit::SocialPlatform::Qzone},
                                   sharedAs<LKPicBrowsController>());
}

void LKPicBrowsController::didFinishShare(const kit::SocialShareResponse&) {}

void LKPicBrowsController::showAlertWithMessage(const std::string& message)
{
    auto alert = ui::AlertController::make(std::string(kAlertTitle), message, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::make(kAlertButtonTitle, ui::AlertActionStyle::Default));
    // Presented with animation.
    presentViewController(alert, true);
}
