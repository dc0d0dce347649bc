#include "news/LKHeadLineViewController.h"

#include "data/LKHttpRequest.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKPagedList.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "news/LKHeadLineCell.h"
#include "news/LKHeadLineNewsController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNib.h"

#include <algorithm>

namespace {

const ui::NibRegistration kHeadLineFile(LKHeadLineViewController::kNibName, LKListFile::table<LKHeadLineViewController>);
const ui::ScreenNibRegistration kHeadLineScreen(LKHeadLineViewController::kNibName,
                                                [] { return std::make_shared<LKHeadLineViewController>(); });

double bannerHeight() { return ui::Screen::main().bounds().width() * LKHeadLineViewController::kBannerHeightPerWidth; }

// The records of elements [from, to) of an answer; anything but a list holds no elements, and
// an element that makes no record is left out.
std::vector<std::shared_ptr<LKHeadLineModel>> recordsOf(const nlohmann::json& elements, std::size_t from,
                                                        std::size_t to)
{
    std::vector<std::shared_ptr<LKHeadLineModel>> records;
    if (!elements.is_array()) return records;
    to = std::min(to, elements.size());
    for (std::size_t i = from; i < to; ++i) {
        if (auto record = LKHeadLineModel::fromJSON(elements[i])) records.push_back(std::move(record));
    }
    return records;
}

} // namespace

LKHeadLineViewController::~LKHeadLineViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

// The pull-down header shows above the banner, not inside its area.
const LKPagedList::Paging<LKHeadLineViewController> LKHeadLineViewController::kPaging{
    &LKHeadLineViewController::m_pageNumber, &LKHeadLineViewController::getHeadLineNetWorkData,
    LKMainQueueHop::Hold::Strong, true, bannerHeight};

void LKHeadLineViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
    getHeadLineNetWorkData();
}

void LKHeadLineViewController::initUI()
{
    kit::ProgressHUD::shared()->show();
    // The news tab draws the bar above its pages.
    if (navigationView()) navigationView()->setHidden(true);
    auto table = tableView();
    if (!table) return;
    table->setContentInset({bannerHeight(), 0, 0, 0});
    table->registerNib(LKHeadLineCell::kNibName, kCellIdentifier);
    table->setRowHeight(ui::Screen::main().bounds().height() / kRowsPerScreen);
}

void LKHeadLineViewController::getHeadLineNetWorkData()
{
    std::string url = LKServerAddress::urlWithPath(
        foundation::fillTemplate(kHeadLineTemplate, {{kPageNumberWord, std::to_string(m_pageNumber)}}));
    // Both answers hold the screen, so it lives until its request has answered.
    auto self = sharedAs<LKHeadLineViewController>();
    auto answer = std::make_shared<PageAnswer>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [self, answer](const nlohmann::json& responseObject) { self->handleSuccess(responseObject, *answer); },
        [self](const net::HttpError& error) { self->handleFailure(error.description()); });
}

const std::shared_ptr<LKHeadLineViewController::BannerList>& LKHeadLineViewController::headLineBannerArrM()
{
    if (!m_headLineBannerArrM) m_headLineBannerArrM = std::make_shared<BannerList>();
    return m_headLineBannerArrM;
}

void LKHeadLineViewController::handleSuccess(const nlohmann::json& responseObject, PageAnswer& answer)
{
    stopRefresh();
    // An answer served again for the same request is the same kind of page as its first.
    if (!answer.rows.isPlaced()) answer.firstPage = headLineBannerArrM()->empty();
    if (answer.firstPage) {
        showFirstPage(responseObject, answer.rows);
    } else {
        auto page = recordsOf(responseObject, 0, responseObject.is_array() ? responseObject.size() : 0);
        answer.rows.place(m_headLineDataSourceArrM, std::move(page), true);
    }
    auto table = tableView();
    if (table) table->addSubview(banner());
    LKPagedList::finishPage(sharedAs<LKHeadLineViewController>(), table.get(), kPaging);
}

void LKHeadLineViewController::showFirstPage(const nlohmann::json& elements, LKPageSlot& rows)
{
    // The banner keeps its list object, which it shares with this screen.
    *headLineBannerArrM() = recordsOf(elements, 0, kBannerCount);
    banner()->setBannerArrM(headLineBannerArrM());
    rows.place(m_headLineDataSourceArrM, recordsOf(elements, kBannerCount, elements.is_array() ? elements.size() : 0),
               false);
}

void LKHeadLineViewController::handleFailure(const std::string& reason)
{
    foundation::Log::format("error:%s", reason.c_str());
    // The banner keeps its records, since no answer replaced them.
    LKPagedList::endAfterFailure(tableView().get());
}

void LKHeadLineViewController::stopRefresh()
{
    auto table = tableView();
    // The answer being handled is a pull-down's, so it counts as a first page.
    if (table && kit::Refresh::isHeaderRefreshing(*table)) m_headLineBannerArrM = nullptr;
    LKPagedList::stopRefresh(table.get());
}

const std::shared_ptr<LKHeadLineBanner>& LKHeadLineViewController::banner()
{
    if (!m_banner) {
        double width = ui::Screen::main().bounds().width();
        m_banner = LKHeadLineBanner::initWithFrame({0, -bannerHeight(), width, bannerHeight()});
        std::weak_ptr<LKHeadLineViewController> weak = sharedAs<LKHeadLineViewController>();
        m_banner->setPush([weak](const std::shared_ptr<LKHeadLineModel>& model) {
            if (auto self = weak.lock()) self->openArticle(model);
        });
    }
    return m_banner;
}

int LKHeadLineViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_headLineDataSourceArrM.size());
}

std::shared_ptr<ui::TableViewCell> LKHeadLineViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath)
{
    // A row the table still counts while a reload is on its way shows as an empty cell.
    return LKRows::flatRow<LKHeadLineCell>(tableView, kCellIdentifier, indexPath, m_headLineDataSourceArrM,
                                           &LKHeadLineCell::setHeadLineModel);
}

void LKHeadLineViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (auto model = LKRows::at(m_headLineDataSourceArrM, indexPath.row)) openArticle(model);
}

void LKHeadLineViewController::openArticle(const std::shared_ptr<LKHeadLineModel>& model)
{
    auto* navigation = navigationController();
    if (!navigation) return;
    auto article = std::make_shared<LKHeadLineNewsController>(LKHeadLineNewsController::kNibName);
    article->setHeadLineModel(model);
    navigation->pushViewController(article, true);
}
