/*
 * Runs the anime-series grid page. viewDidLoad shows the progress HUD, registers the tile cell and
 * requests page m_pageNumber. Each answer is parsed into series records and handed, with a slot of
 * its own, to LKPagedList; kPaging names the counter and the loader it uses for later pages. A tap
 * fetches that series' episodes and, on success, pushes a player holding them. Both requests
 * capture the controller weakly, so an answer that arrives after the page is gone is dropped.
 */
#include "news/LKComicVideoViewController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "news/LKComicVideoCell.h"
#include "news/LKComicVideoPlayController.h"
#include "news/LKComicVideoPlayerModel.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNib.h"

namespace {

const ui::NibRegistration kInterfaceFile(LKComicVideoViewController::kNibName, LKListFile::grid<LKComicVideoViewController>);

// The news tab makes its page by the file's name.
const ui::ScreenNibRegistration kScreen(LKComicVideoViewController::kNibName, [] {
    // Each call makes a new controller, named after the same interface file.
    return std::make_shared<LKComicVideoViewController>(LKComicVideoViewController::kNibName);
});

std::string videoListImei()
{
    // The kVideoListImei setting is read again for every URL, so a changed value is used by the
    // next request.
    return foundation::Settings::shared().value(LKNewsSettingKeys::kVideoListImei);
}

} // namespace

LKComicVideoViewController::~LKComicVideoViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

const LKPagedList::Paging<LKComicVideoViewController> LKComicVideoViewController::kPaging{
    &LKComicVideoViewController::m_pageNumber, &LKComicVideoViewController::getComicVideoData,
    LKMainQueueHop::Hold::Strong};

void LKComicVideoViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
    // The first request uses m_pageNumber as it stands, which is 0 unless it was set before the
    // view loads.
    getComicVideoData();
}

void LKComicVideoViewController::initUI()
{
    kit::ProgressHUD::shared()->show();
    // The news tab draws the bar above its pages.
    if (navigationView()) navigationView()->setHidden(true);
    // If the grid outlet is unset, registration is skipped.
    if (auto grid = collectionView()) grid->registerNib(LKComicVideoCell::kNibName, kCellIdentifier);
}

void LKComicVideoViewController::getComicVideoData()
{
    // With m_pageNumber 2, the URL is kSeriesPath, then the imei setting, then kSeriesQuery with
    // PageNumber replaced, ending in page=2&limit=12.
    std::string url = LKServerAddress::urlWithPath(
        kSeriesPath + videoListImei() + foundation::fillTemplate(kSeriesQuery, {{"PageNumber", std::to_string(m_pageNumber)}}));
    // Held weakly, so a pending request never keeps a closed page alive.
    std::weak_ptr<LKComicVideoViewController> weak = sharedAs<LKComicVideoViewController>();
    // Each request gets its own slot, passed by reference to handleSeries and then on to
    // LKPagedList::takePage.
    auto slot = std::make_shared<LKPageSlot>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak, slot](const nlohmann::json& responseObject) {
            if (auto self = weak.lock()) self->handleSeries(responseObject, *slot);
        },
        [weak](const net::HttpError& error) {
            // Only the error's description is forwarded, for logging before the grid's state is
            // ended.
            if (auto self = weak.lock()) self->handleFailure(error.description());
        });
}

void LKComicVideoViewController::handleSeries(const nlohmann::json& responseObject, LKPageSlot& slot)
{
    auto grid = collectionView();
    // The whole answer is parsed as the series list, unlike the related-video answer, which nests
    // its list under chapter.
    LKPagedList::takePage(m_comicVideoArrM, LKComicVideoModel::listFromJSON(responseObject), grid.get(), slot);
    // finishPage receives this page and kPaging, through which it can reach m_pageNumber and call
    // getComicVideoData for the next page.
    LKPagedList::finishPage(sharedAs<LKComicVideoViewController>(), grid.get(), kPaging);
}

void LKComicVideoViewController::handleFailure(const std::string& reason)
{
    foundation::Log::format("error:%s", reason.c_str());
    // When the grid is gone, get() passes null.
    LKPagedList::endAfterFailure(collectionView().get());
}

int LKComicVideoViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(m_comicVideoArrM.size());
}

std::shared_ptr<ui::CollectionViewCell> LKComicVideoViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    // A dequeued cell that is not an LKComicVideoCell is replaced by a plain empty cell.
    auto cell = std::dynamic_pointer_cast<LKComicVideoCell>(collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    // An item the grid still counts but the list no longer holds shows as an empty tile.
    cell->setComicVideoModel(LKRows::at(m_comicVideoArrM, indexPath.item()));
    return cell;
}

std::string LKComicVideoViewController::episodesURL(const LKComicVideoModel& series)
{
    // For a series with id 42 and total 30, the query ends id=42&page=0&limit=30, which asks for
    // every episode in one page. A missing id or total fills its placeholder with an empty string.
    return LKServerAddress::urlWithPath(
        kEpisodesPath + videoListImei() +
        foundation::fillTemplate(kEpisodesQuery, {{"comicVideoId", series.comicVideoId().value_or("")},
                                                  {"total", series.total().value_or("")}}));
}

void LKComicVideoViewController::didSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath)
{
    // The tile is deselected at once, so it does not stay highlighted while the episodes load.
    collectionView.deselectItemAtIndexPath(indexPath, true);
    auto series = LKRows::at(m_comicVideoArrM, indexPath.item());
    // A tap on an item the list no longer holds does nothing.
    if (!series) return;
    std::weak_ptr<LKComicVideoViewController> weak = sharedAs<LKComicVideoViewController>();
    // The player opens for this tap only: a later change of the network never opens another.
    LKHttpRequest::getDataWithURL(
        episodesURL(*series), nullptr,
        [weak](const nlohmann::json& responseObject) {
            if (auto self = weak.lock()) self->pushPlayer(responseObject);
        },
        [](const net::HttpError&) {}, LKHttpRequest::Repeat::Never);
}

void LKComicVideoViewController::pushPlayer(const nlohmann::json& responseObject)
{
    auto* navigation = navigationController();
    // Outside a navigation stack, the answer is discarded.
    if (!navigation) return;
    auto player = std::make_shared<LKComicVideoPlayController>();
    // The episodes are set before the push, because the player reads them when its view loads.
    player->setVideoListArrM(LKComicVideoPlayerModel::listFromJSON(responseObject));
    navigation->pushViewController(player, true);
}

std::optional<ui::Size> LKComicVideoViewController::sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&)
{
    // On a screen 375 pt wide, (375 − 30) / 2 = 172.5, so two tiles and three 10 pt gaps fill the
    // width.
    double side = (ui::Screen::main().bounds().width() - 3 * kSpacing) / 2;
    return ui::Size{side, side};
}

std::optional<ui::EdgeInsets> LKComicVideoViewController::insetForSectionAtIndex(ui::CollectionView&, int)
{
    // Top, left and right get kSpacing and the bottom gets none; the left and right gaps are the
    // outer two of the three gaps the tile width allows for.
    return ui::EdgeInsets{kSpacing, kSpacing, 0, kSpacing};
}

std::optional<double> LKComicVideoViewController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kSpacing;
}

std::optional<double> LKComicVideoViewController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kSpacing;
}
