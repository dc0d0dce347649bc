/*
 * Loads a comic list one page at a time from a URL template and shows it as a table, one comic per
 * row. viewDidLoad shows the progress HUD, sets up the table with initUI, then asks for the first
 * page. Each answer goes through handleSuccess, which swaps the rows in m_comicListArrM and hands
 * the table to LKPagedList::finishPage with kPaging. kPaging names m_pageNumber, the member that
 * comicListPageUrl reads. A tapped row pushes a detail screen for that record.
 */
#include "comics/LKComicListController.h"

#include "comics/LKComicDetailController.h"
#include "comics/LKComicListCell.h"
#include "data/LKHttpRequest.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Builds this controller from the "LKComicListController" interface file using LKListFile's table
// builder.
const ui::NibRegistration kListFile("LKComicListController", LKListFile::table<LKComicListController>);

} // namespace

LKComicListController::~LKComicListController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

// Gives the paging helper the page counter and getComicListData to load the next page, with a weak
// hold on the controller.
const LKPagedList::Paging<LKComicListController> LKComicListController::kPaging{
    &LKComicListController::m_pageNumber, &LKComicListController::getComicListData, LKMainQueueHop::Hold::Weak};

void LKComicListController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    kit::ProgressHUD::shared()->show();
    initUI();
    getComicListData();
}

void LKComicListController::initUI()
{
    auto table = tableView();
    if (!table) return;
    // With a title, the table is inset by the navigation bar's height so the first row starts
    // below it. Without one, the bar is made fully transparent.
    if (m_navTitle) {
        setNavigationTitleText(*m_navTitle);
        table->setContentInset({kNavigationHeight, 0, 0, 0});
    } else {
        setNavigationAlpha(0);
    }
    // A 375-point screen gives rows 375 × 1.4 / 3 = 175 high, the height the cell file is laid out
    // for.
    table->setRowHeight(rowHeightForScreenWidth(ui::Screen::main().bounds().width()));
    table->registerNib("LKComicListCell", kCellIdentifier);
    // An empty footer ends the table after its last row, so no separators run on below it.
    table->setTableFooterView(std::make_shared<ui::View>());
}

std::string LKComicListController::comicListPageUrl() const
{
    // For example, with m_pageNumber at 2, the PageNumber word becomes "2" and the other word
    // takes its value in the same pass.
    return foundation::fillTemplate(m_comicListUrl, {{kPageNumberWord, std::to_string(m_pageNumber)},
                                                     {m_comicListValue.first, m_comicListValue.second}});
}

void LKComicListController::getComicListData()
{
    std::string url = comicListPageUrl();
    // The callbacks hold the screen weakly, so a pending request does not keep a closed screen
    // alive.
    std::weak_ptr<LKComicListController> weak = sharedAs<LKComicListController>();
    // One slot per request, shared with its success callback, so a repeated answer replaces that
    // request's earlier rows.
    auto slot = std::make_shared<LKPageSlot>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak, slot](const nlohmann::json& responseObject) {
            if (auto self = weak.lock()) {
                self->handleSuccess(responseObject, *slot);
            } else {
                kit::ProgressHUD::shared()->dismiss();
            }
        },
        [weak](const net::HttpError& error) {
            if (auto self = weak.lock()) {
                self->handleFailure(error.description());
            } else {
                foundation::Log::format("%s", error.description().c_str());
                kit::ProgressHUD::shared()->showInfo(kAllLoadedMessage);
            }
        });
}

void LKComicListController::handleSuccess(const nlohmann::json& responseObject, LKPageSlot& slot)
{
    // An answer served again for the same request stands in for the rows its first answer added.
    slot.remove(m_comicListArrM);
    std::vector<std::shared_ptr<LKComicModel>> page;
    // Names are checked after the slot's removal, so rows that this request added earlier are not
    // counted as duplicates. Two records with the same name in one answer are both kept, because
    // only the existing list is searched.
    for (auto& model : LKComicModel::listFromJSON(responseObject)) {
        if (!isListed(model->name())) page.push_back(std::move(model));
    }
    slot.place(m_comicListArrM, std::move(page), true);
    LKPagedList::finishPage(sharedAs<LKComicListController>(), tableView().get(), kPaging);
}

void LKComicListController::handleFailure(const std::string& reason)
{
    foundation::Log::format("%s", reason.c_str());
    kit::ProgressHUD::shared()->showInfo(kAllLoadedMessage);
    LKPagedList::endAfterFailure(tableView().get());
}

bool LKComicListController::isListed(const std::optional<std::string>& name) const
{
    // A record with no name is never treated as already listed.
    if (!name) return false;
    for (const auto& listed : m_comicListArrM) {
        if (listed->name() && *listed->name() == *name) return true;
    }
    return false;
}

int LKComicListController::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_comicListArrM.size());
}

std::shared_ptr<ui::TableViewCell> LKComicListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath)
{
    // A row the table still counts but the list no longer holds shows as an empty cell.
    return LKRows::flatRow<LKComicListCell>(tableView, kCellIdentifier, indexPath, m_comicListArrM,
                                            &LKComicListCell::setComicModel);
}

std::optional<double> LKComicListController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    // Every row uses the single height set in initUI.
    return tableView.rowHeight();
}

void LKComicListController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto model = LKRows::at(m_comicListArrM, indexPath.row);
    auto* navigation = navigationController();
    // When there is no record for the row or no navigation controller, nothing is pushed.
    if (!model || !navigation) return;
    auto detail = std::make_shared<LKComicDetailController>();
    detail->setComicModel(model);
    // The ripple transition is added to the key window's layer before the push, so it plays over
    // the push animation.
    if (auto* window = ui::Window::keyWindow()) {
        window->layer().addAnimation(ui::Transition{"rippleEffect", "", kDetailTransitionDuration});
    }
    navigation->pushViewController(detail, true);
}
