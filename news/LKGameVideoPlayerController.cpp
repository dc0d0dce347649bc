/*
 * Drives the game player. The shared screen plays firstVideo, taken from the handed-in record,
 * while the rows play from the related list. viewDidLoad requests related page m_pageNumber for
 * that record's id. The chapter array of each answer becomes a page handed to LKPagedList with
 * kPaging. Requests hold the controller weakly, and a failure only stops a running refresh.
 */
#include "news/LKGameVideoPlayerController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "news/LKGameVideoCell.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/Refresh.h"

LKGameVideoPlayerController::LKGameVideoPlayerController()
    : LKVideoPlayerScreen(kRowHeight, LKGameVideoCell::kNibName)
{
}

LKGameVideoPlayerController::~LKGameVideoPlayerController() { foundation::Log::format("%s释放了", "LKGameVideoPlayerController"); }

// Unlike the list pages' Hold::Strong, this passes Hold::Weak, plus a false flag and a provider of
// kHeaderIgnoredInsetTop (15), all read by LKPagedList.
const LKPagedList::Paging<LKGameVideoPlayerController> LKGameVideoPlayerController::kPaging{
    &LKGameVideoPlayerController::m_pageNumber, &LKGameVideoPlayerController::getGameVideoInfo,
    LKMainQueueHop::Hold::Weak, false, [] { return kHeaderIgnoredInsetTop; }};

void LKGameVideoPlayerController::viewDidLoad()
{
    LKVideoPlayerScreen::viewDidLoad();
    getGameVideoInfo();
}

std::optional<LKVideoPlayerScreen::Video> LKGameVideoPlayerController::videoOf(const std::shared_ptr<LKGameVideoModel>& model)
{
    // Without a handed-in record, nothing plays first.
    if (!model) return std::nullopt;
    // A missing title or url becomes an empty string.
    return Video{model->title().value_or(""), model->url().value_or("")};
}

std::optional<LKVideoPlayerScreen::Video> LKGameVideoPlayerController::firstVideo() const { return videoOf(m_gameVideoModel); }

std::optional<LKVideoPlayerScreen::Video> LKGameVideoPlayerController::videoAt(int row) const
{
    // For a row outside the list LKRows::at gives no record, so videoOf offers nothing to play.
    return videoOf(LKRows::at(m_videoListArrM, row));
}

void LKGameVideoPlayerController::getGameVideoInfo()
{
    // Without a record the id is empty, and the query carries id=&page=.
    std::string id = m_gameVideoModel ? m_gameVideoModel->gameVideoId().value_or("") : "";
    // With id 7 and page 1, the query ends id=7&page=1&limit=16. The imei comes from
    // kVideoInfoImei, not from the list pages' kVideoListImei.
    std::string url = LKServerAddress::urlWithPath(
        kRelatedPath + foundation::Settings::shared().value(LKNewsSettingKeys::kVideoInfoImei) +
        foundation::fillTemplate(kRelatedQuery, {{"PageNumber", std::to_string(m_pageNumber)}, {"GameVideoId", id}}));
    // Held weakly, so an answer for a closed player is dropped.
    std::weak_ptr<LKGameVideoPlayerController> weak = sharedAs<LKGameVideoPlayerController>();
    // Each request gets its own slot, passed on to LKPagedList::takePage.
    auto slot = std::make_shared<LKPageSlot>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak, slot](const nlohmann::json& responseObject) {
            if (auto self = weak.lock()) self->handleRelated(responseObject, *slot);
        },
        [weak](const net::HttpError&) {
            // A failed page leaves the list and the footer's state as they are; only a running
            // pull-down or load-more ends, so that the list can be pulled again.
            if (auto self = weak.lock()) LKPagedList::stopRefresh(self->tableView().get());
        });
}

void LKGameVideoPlayerController::handleRelated(const nlohmann::json& responseObject, LKPageSlot& slot)
{
    std::vector<std::shared_ptr<LKGameVideoModel>> page;
    // Anything other than an object holding a chapter array gives an empty page, which still goes
    // through takePage and finishPage.
    if (responseObject.is_object()) {
        auto chapter = responseObject.find("chapter");
        if (chapter != responseObject.end() && chapter->is_array()) page = LKGameVideoModel::listFromJSON(*chapter);
    }
    auto table = tableView();
    LKPagedList::takePage(m_videoListArrM, std::move(page), table.get(), slot);
    // finishPage receives kPaging, through which it can reach m_pageNumber and call
    // getGameVideoInfo again.
    LKPagedList::finishPage(sharedAs<LKGameVideoPlayerController>(), table.get(), kPaging);
}

std::shared_ptr<ui::TableViewCell> LKGameVideoPlayerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath)
{
    // A row the list no longer holds shows as an empty row, because setVideoModel clears the cell
    // on a null record.
    return LKRows::flatRow<LKGameVideoCell>(tableView, kCellIdentifier, indexPath, m_videoListArrM,
                                            &LKGameVideoCell::setVideoModel);
}
