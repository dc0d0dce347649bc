#pragma once

#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "frame/LKViewController.h"
#include "news/LKHeadLineBanner.h"
#include "news/LKHeadLineModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The first page of the news tab: headlines from the content server, 20 a page. The first five
// records of a first page go to the banner, which sits in the table's top inset above the
// rows; every other record is a row. A pull-down reloads page 0 and rebuilds banner and rows, a
// load-more appends the next page. A row or banner tap opens the article. Made from the
// interface file "LKHeadLineViewController".
class LKHeadLineViewController : public LKViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using BannerList = LKHeadLineBanner::BannerList;

    static constexpr const char* kNibName = "LKHeadLineViewController";
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kHeadLineTemplate = "/api/mh/getConsultation.php?page=PageNumber&limit=20&os=ios";
    static constexpr const char* kPageNumberWord = "PageNumber";
    static constexpr std::size_t kBannerCount = 5;
    // The banner is as high as this share of the screen's width.
    static constexpr double kBannerHeightPerWidth = 0.6;
    static constexpr double kRowsPerScreen = 5;

    using LKViewController::LKViewController;
    ~LKHeadLineViewController() override;

    void viewDidLoad() override;

    void initUI();
    void getHeadLineNetWorkData();
    void stopRefresh();
    // The banner, made on first use.
    const std::shared_ptr<LKHeadLineBanner>& banner();

    // ---- Properties.
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<ui::TableView> tableView) { m_tableView = std::move(tableView); }
    // The banner's records; made empty on first use. The banner holds the same list object.
    const std::shared_ptr<BannerList>& headLineBannerArrM();
    void setHeadLineBannerArrM(std::shared_ptr<BannerList> list) { m_headLineBannerArrM = std::move(list); }
    const std::vector<std::shared_ptr<LKHeadLineModel>>& headLineDataSourceArrM() const { return m_headLineDataSourceArrM; }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    // ---- Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKHeadLineViewController> kPaging;

    // What one page request's answers did: where its rows went, and whether it was a first page
    // (the banner's records and the rows after them).
    struct PageAnswer {
        LKPageSlot rows;
        bool firstPage = false;
    };

    void handleSuccess(const nlohmann::json& responseObject, PageAnswer& answer);
    void handleFailure(const std::string& reason);
    void showFirstPage(const nlohmann::json& elements, LKPageSlot& rows);
    void openArticle(const std::shared_ptr<LKHeadLineModel>& model);

    std::weak_ptr<ui::TableView> m_tableView;
    std::shared_ptr<BannerList> m_headLineBannerArrM;
    std::vector<std::shared_ptr<LKHeadLineModel>> m_headLineDataSourceArrM;
    std::shared_ptr<LKHeadLineBanner> m_banner;
    std::int64_t m_pageNumber = 0;
};
