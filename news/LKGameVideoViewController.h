#pragma once

#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "frame/LKViewController.h"
#include "news/LKGameVideoModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// Page "游戏视频" of the news tab: the game-video ranking as rows 120 pt high, 16 videos a page,
// with a pull-down and a load-more footer once the first page arrived. A tap pushes the game
// player for that video. Made from the interface file "LKGameVideoViewController".
class LKGameVideoViewController : public LKViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kNibName = "LKGameVideoViewController";
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kRankingPath =
        "/api/mh/getGameVideoRanking.php?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91"
        "&pkgname=com.nordvale.playclips&imei=";
    static constexpr const char* kRankingQuery = "&versionname=1.0.2&page=PageNumber&limit=16&type=1";
    static constexpr double kRowHeight = 120;

    using LKViewController::LKViewController;
    ~LKGameVideoViewController() override;

    void viewDidLoad() override;

    void initUI();
    void getGameVideoListData();

    // ---- Properties.
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<ui::TableView> tableView) { m_tableView = std::move(tableView); }
    std::vector<std::shared_ptr<LKGameVideoModel>>& gameVideoList() { return m_gameVideoList; }
    void setGameVideoList(std::vector<std::shared_ptr<LKGameVideoModel>> list) { m_gameVideoList = std::move(list); }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    // ---- Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKGameVideoViewController> kPaging;

    void handleRanking(const nlohmann::json& responseObject, LKPageSlot& slot);
    void handleFailure();

    std::weak_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<LKGameVideoModel>> m_gameVideoList;
    std::int64_t m_pageNumber = 0;
};
