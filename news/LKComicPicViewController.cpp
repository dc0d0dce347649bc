/*
 * Runs the wallpaper grid: viewDidLoad sets up the grid and asks for the current page. The
 * request's success handler merges the parsed records into the list, then lets LKPagedList finish
 * the page through kPaging. The grid callbacks read the count, the records and the tile sizes from
 * that same list. The list object may be replaced after an answer, so the browser keeps the object
 * it was handed.
 */
#include "news/LKComicPicViewController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "news/LKPicBrowsController.h"
#include "news/LKPicCell.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNib.h"

namespace {

// Registers the grid builder under the screen's interface-file name.
const ui::NibRegistration kWallpaperPageFile(LKComicPicViewController::kNibName, LKListFile::grid<LKComicPicViewController>);
// The news tab makes its pages by their files' names.
const ui::ScreenNibRegistration kWallpaperPage(LKComicPicViewController::kNibName,
                                               [] { return std::make_shared<LKComicPicViewController>(); });

} // namespace

LKComicPicViewController::LKComicPicViewController() : LKViewController(kNibName) {}

LKComicPicViewController::~LKComicPicViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

// Ties the page counter and getPicData together for LKPagedList's paging.
const LKPagedList::Paging<LKComicPicViewController> LKComicPicViewController::kPaging{
    &LKComicPicViewController::m_pageNumber, &LKComicPicViewController::getPicData, LKMainQueueHop::Hold::Strong};

void LKComicPicViewController::viewDidLoad()
{
    // The base call must come first, because initUI hides the bar that it creates.
    LKViewController::viewDidLoad();
    initUI();
    getPicData();
}

const std::shared_ptr<LKComicPicViewController::PicList>& LKComicPicViewController::picArrM()
{
    // Created lazily, so the grid callbacks never see a null list.
    if (!m_picArrM) m_picArrM = std::make_shared<PicList>();
    return m_picArrM;
}

void LKComicPicViewController::initUI()
{
    kit::ProgressHUD::shared()->show();
    // The news tab draws the bar over its pages.
    navigationView()->setHidden(true);
    // If the weak grid is already gone, no cell is registered.
    if (auto grid = collectionView()) grid->registerNib(LKPicCell::kNibName, kCellIdentifier);
}

void LKComicPicViewController::getPicData()
{
    // With m_pageNumber at 3, the path contains "page=3&limit=20".
    std::string url = LKServerAddress::urlWithPath(
        foundation::fillTemplate(kWallpaperTemplate, {{kPageNumberWord, std::to_string(m_pageNumber)}}));
    // The screen lives until its request has answered.
    auto self = sharedAs<LKComicPicViewController>();
    // Each request gets a fresh slot, which is shared only with its own success handler.
    auto slot = std::make_shared<LKPageSlot>();
    LKHttpRequest::getDataWithURL(
        url, nullptr, [self, slot](const nlohmann::json& responseObject) { self->handleSuccess(responseObject, *slot); },
        [self](const net::HttpError& error) { self->handleFailure(error.description()); });
}

void LKComicPicViewController::handleSuccess(const nlohmann::json& responseObject, LKPageSlot& slot)
{
    auto grid = collectionView();
    bool loadingMore = LKPagedList::isLoadingMore(grid.get());
    // A next page joins the list in place; anything else makes a new list object, so a browser
    // opened on the old one keeps what it shows.
    auto list = loadingMore && !slot.isPlaced() ? picArrM() : std::make_shared<PicList>(*picArrM());
    slot.place(*list, LKComicPicModel::listFromJSON(responseObject), loadingMore);
    // Storing a copy here leaves any earlier list object unchanged for whoever still holds it.
    m_picArrM = list;
    LKPagedList::finishPage(sharedAs<LKComicPicViewController>(), grid.get(), kPaging);
}

void LKComicPicViewController::handleFailure(const std::string& reason)
{
    foundation::Log::format("error:%s", reason.c_str());
    // Logs the failure and lets LKPagedList end the running refresh or load-more.
    LKPagedList::endAfterFailure(collectionView().get());
}

ui::Size LKComicPicViewController::itemSizeForScreenWidth(double width)
{
    // On a 375-point screen the tile is (375 - 3) / 2 = 186 wide and about 330.7 tall.
    double tile = (width - kGap * (kTilesPerRow + 1)) / kTilesPerRow;
    return {tile, tile * kTileAspect};
}

int LKComicPicViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return static_cast<int>(picArrM()->size());
}

std::shared_ptr<ui::CollectionViewCell> LKComicPicViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                         const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<LKPicCell>(view.dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell of the wrong type yields a blank cell instead of null.
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    cell->setPicModel(LKRows::at(*picArrM(), indexPath.item()));
    return cell;
}

void LKComicPicViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    auto* navigation = navigationController();
    // Nothing happens when there is no record at that item or no navigation stack.
    if (!LKRows::at(*picArrM(), indexPath.item()) || !navigation) return;
    auto browser = std::make_shared<LKPicBrowsController>();
    // Passes the grid's own list object, not a copy.
    browser->setPicArrM(picArrM());
    browser->setIndex(indexPath.item());
    navigation->pushViewController(browser, true);
}

std::optional<ui::Size> LKComicPicViewController::sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&)
{
    // Recomputed from the screen width for every item.
    return itemSizeForScreenWidth(ui::Screen::main().bounds().width());
}

std::optional<ui::EdgeInsets> LKComicPicViewController::insetForSectionAtIndex(ui::CollectionView&, int)
{
    // A 1-point border matches the three gaps counted in itemSizeForScreenWidth.
    return ui::EdgeInsets{kGap, kGap, kGap, kGap};
}

std::optional<double> LKComicPicViewController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kGap;
}

std::optional<double> LKComicPicViewController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kGap;
}
