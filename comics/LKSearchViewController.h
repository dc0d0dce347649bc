#pragma once

#include "frame/LKViewController.h"
#include "platform/ui/SearchBar.h"

#include <memory>
#include <string>

class LKComicListController;

// Search by comic name or author: a search bar under the navigation view; the search key
// opens the comic list on the server's search endpoint, titled with the query as typed.
class LKSearchViewController : public LKViewController, public ui::SearchBarDelegate {
public:
    static constexpr const char* kNibName = "LKSearchViewController";
    static constexpr const char* kSearchTemplate =
        "/api/mh/getSearchCartoon.php?key=CartoonName&page=0&limit=12&os=ios";
    static constexpr const char* kQueryWord = "CartoonName";
    static constexpr double kSearchBarTop = 70;
    static constexpr double kSearchBarHeight = 40;

    using LKViewController::LKViewController;
    ~LKSearchViewController() override;

    void viewDidLoad() override;
    void initUI();

    const std::shared_ptr<ui::SearchBar>& searchBar() const { return m_searchBar; }
    void setSearchBar(std::shared_ptr<ui::SearchBar> bar) { m_searchBar = std::move(bar); }

    // ---- Search bar delegate.
    bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

    // The list of results for a query, titled by it; the list puts the query into its URL
    // encoded once as a UTF-8 query value.
    static std::shared_ptr<LKComicListController> resultListForQuery(const std::string& query);

private:
    static void logText(const std::string& text);

    std::shared_ptr<ui::SearchBar> m_searchBar;
};
