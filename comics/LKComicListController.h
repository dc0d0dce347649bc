#pragma once

#include "data/LKComicModel.h"
#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "frame/LKViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The comics of one content-server endpoint as a table, one comic a row, loaded page by page.
// The opening screen sets the URL template (the word `PageNumber` stands for the zero-based
// page index), the text for one more word of it when it has one, and, optionally, a title,
// before the view loads; the first page is asked for in
// viewDidLoad. After the first page arrived the table gets a pull-down header and a load-more
// footer. Rows are only ever appended, and a record whose name is listed already is left out.
// A tap opens the comic's detail screen. Made from the interface file "LKComicListController".
class LKComicListController : public LKViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kPageNumberWord = "PageNumber";
    static constexpr const char* kAllLoadedMessage = "已经全部加载完毕";
    static constexpr double kRowHeightPerScreenWidth = 1.4 / 3;
    static constexpr double kDetailTransitionDuration = 1.0;

    using LKViewController::LKViewController;
    ~LKComicListController() override;

    void viewDidLoad() override;

    void initUI();
    // Asks for page `pageNumber` of the template and handles the answer.
    void getComicListData();

    // ---- Properties.
    const std::string& comicListUrl() const { return m_comicListUrl; }
    void setComicListUrl(std::string url) { m_comicListUrl = std::move(url); }
    // A word of the template besides `PageNumber` and the text from outside that fills it (a
    // category id, a search query). It goes in with the page number, in the same single pass,
    // so neither text is ever searched for the other's word.
    const std::pair<std::string, std::string>& comicListValue() const { return m_comicListValue; }
    void setComicListValue(std::string word, std::string value)
    {
        m_comicListValue = {std::move(word), std::move(value)};
    }
    // The URL of the page `pageNumber` names: the template filled in.
    std::string comicListPageUrl() const;
    const std::optional<std::string>& navTitle() const { return m_navTitle; }
    void setNavTitle(std::optional<std::string> title) { m_navTitle = std::move(title); }
    std::shared_ptr<ui::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(std::weak_ptr<ui::TableView> tableView) { m_tableView = std::move(tableView); }
    std::vector<std::shared_ptr<LKComicModel>>& comicListArrM() { return m_comicListArrM; }
    void setComicListArrM(std::vector<std::shared_ptr<LKComicModel>> list) { m_comicListArrM = std::move(list); }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    // ---- Table.
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The row height for a screen of this width.
    static double rowHeightForScreenWidth(double width) { return width * kRowHeightPerScreenWidth; }

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKComicListController> kPaging;

    void handleSuccess(const nlohmann::json& responseObject, LKPageSlot& slot);
    void handleFailure(const std::string& reason);
    bool isListed(const std::optional<std::string>& name) const;

    std::string m_comicListUrl;
    std::pair<std::string, std::string> m_comicListValue;
    std::optional<std::string> m_navTitle;
    std::weak_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<LKComicModel>> m_comicListArrM;
    std::int64_t m_pageNumber = 0;
};
