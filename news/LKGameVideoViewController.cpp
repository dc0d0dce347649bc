/*
 * Runs the game-video ranking page. viewDidLoad shows the HUD, registers the row cell at
 * kRowHeight and asks for page m_pageNumber. Each answer, parsed whole as the list, goes to
 * LKPagedList with a fresh slot, and kPaging names the counter and loader for later pages. The
 * request holds the controller strongly, so it outlives a closed page. A tap pushes a game player
 * handed the tapped record.
 */
#include "news/LKGameVideoViewController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "news/LKGameVideoCell.h"
#include "news/LKGameVideoPlayerController.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenNib.h"

namespace {

const ui::NibRegistration kInterfaceFile(LKGameVideoViewController::kNibName, LKListFile::table<LKGameVideoViewController>);

// The news tab makes its page by the file's name.
const ui::ScreenNibRegistration kScreen(LKGameVideoViewController::kNibName, [] {
    return std::make_shared<LKGameVideoViewController>(LKGameVideoViewController::kNibName);
});

} // namespace

LKGameVideoViewController::~LKGameVideoViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

const LKPagedList::Paging<LKGameVideoViewController> LKGameVideoViewController::kPaging{
    &LKGameVideoViewController::m_pageNumber, &LKGameVideoViewController::getGameVideoListData,
    LKMainQueueHop::Hold::Strong};

void LKGameVideoViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
    getGameVideoListData();
}

void LKGameVideoViewController::initUI()
{
    kit::ProgressHUD::shared()->show();
    // The news tab draws the bar above its pages.
    if (navigationView()) navigationView()->setHidden(true);
    auto table = tableView();
    // Without a table, the cell is not registered and no height is set, yet viewDidLoad still
    // sends the request.
    if (!table) return;
    table->registerNib(LKGameVideoCell::kNibName, kCellIdentifier);
    table->setRowHeight(kRowHeight);
}

void LKGameVideoViewController::getGameVideoListData()
{
    // For page 3, the query ends page=3&limit=16&type=1.
    std::string url = LKServerAddress::urlWithPath(
        kRankingPath + foundation::Settings::shared().value(LKNewsSettingKeys::kVideoListImei) +
        foundation::fillTemplate(kRankingQuery, {{"PageNumber", std::to_string(m_pageNumber)}}));
    // The answer is applied even when the page is gone by then: the request holds it.
    auto self = sharedAs<LKGameVideoViewController>();
    // Each request gets its own slot, passed by reference to handleRanking and then on to
    // takePage.
    auto slot = std::make_shared<LKPageSlot>();
    LKHttpRequest::getDataWithURL(
        url, nullptr, [self, slot](const nlohmann::json& responseObject) { self->handleRanking(responseObject, *slot); },
        [self](const net::HttpError&) { self->handleFailure(); });
}

void LKGameVideoViewController::handleRanking(const nlohmann::json& responseObject, LKPageSlot& slot)
{
    auto table = tableView();
    // The whole answer is parsed as the ranking list.
    LKPagedList::takePage(m_gameVideoList, LKGameVideoModel::listFromJSON(responseObject), table.get(), slot);
    // finishPage receives kPaging, through which it can reach m_pageNumber and call
    // getGameVideoListData for the next page.
    LKPagedList::finishPage(sharedAs<LKGameVideoViewController>(), table.get(), kPaging);
}

void LKGameVideoViewController::handleFailure()
{
    // When the table is gone, get() passes null.
    LKPagedList::endAfterFailure(tableView().get());
}

int LKGameVideoViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_gameVideoList.size());
}

std::shared_ptr<ui::TableViewCell> LKGameVideoViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& indexPath)
{
    // A row the table still counts but the list no longer holds shows as an empty row.
    return LKRows::flatRow<LKGameVideoCell>(tableView, kCellIdentifier, indexPath, m_gameVideoList,
                                            &LKGameVideoCell::setVideoModel);
}

void LKGameVideoViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // The row is deselected at once, so it does not stay highlighted after returning from the
    // player.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto video = LKRows::at(m_gameVideoList, indexPath.row);
    auto* navigation = navigationController();
    // Nothing opens for a row the list no longer holds, or when the page is outside a navigation
    // stack.
    if (!video || !navigation) return;
    auto player = std::make_shared<LKGameVideoPlayerController>();
    // The record is set before the push, because the player builds its first URL from the record's
    // id when its view loads.
    player->setGameVideoModel(video);
    navigation->pushViewController(player, true);
}
