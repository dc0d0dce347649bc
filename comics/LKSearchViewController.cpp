/*
 * Builds the search screen. viewDidLoad calls initUI, which places a search bar under the
 * navigation view with this controller as its delegate. Typing only logs the text. The search key
 * builds a comic list for the query, pushes it when there is a navigation controller and dismisses
 * the keyboard. Cancel logs the text, dismisses the keyboard and hides the cancel button, which
 * editing brings back.
 */
#include "comics/LKSearchViewController.h"

#include "comics/LKComicListController.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

// The screen builds everything it shows itself; its file is only its view.
std::shared_ptr<ui::View> buildSearchScreen(ui::ViewController*)
{
    return std::make_shared<ui::View>(ui::Screen::main().bounds());
}

const ui::NibRegistration kSearchFile(LKSearchViewController::kNibName, buildSearchScreen);

} // namespace

LKSearchViewController::~LKSearchViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKSearchViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
}

void LKSearchViewController::initUI()
{
    setNavigationTitleText("搜索");
    view()->setBackgroundColor(ui::Color::white());
    double width = ui::Screen::main().bounds().width();
    m_searchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, kSearchBarTop, width, kSearchBarHeight});
    m_searchBar->setPlaceholder("请输入漫画名或作者名");
    m_searchBar->setShowsCancelButton(true, true);
    // The bar reports its events to this controller, so the four delegate methods below receive
    // them.
    m_searchBar->setDelegate(sharedAs<LKSearchViewController>());
    view()->addSubview(m_searchBar);
}

std::shared_ptr<LKComicListController> LKSearchViewController::resultListForQuery(const std::string& query)
{
    auto list = std::make_shared<LKComicListController>("LKComicListController");
    list->setNavTitle(query);
    // The query is handed to the list under the name kQueryWord rather than formatted into the
    // template here.
    list->setComicListUrl(LKServerAddress::urlWithPath(kSearchTemplate));
    list->setComicListValue(kQueryWord, query);
    return list;
}

void LKSearchViewController::logText(const std::string& text) { foundation::Log::line("textDidChange：" + text); }

bool LKSearchViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar)
{
    // Shown again on every start of editing, since cancel hides it; returning true lets editing
    // begin.
    searchBar.setShowsCancelButton(true, true);
    return true;
}

void LKSearchViewController::searchBarTextDidChange(ui::SearchBar& searchBar, const std::string&)
{
    logText(searchBar.text());
}

void LKSearchViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar)
{
    std::string query = searchBar.text();
    foundation::Log::line("搜索按钮点击。。。");
    foundation::Log::line("----" + query);
    auto list = resultListForQuery(query);
    // Without a navigation controller nothing is shown, but the keyboard is still dismissed.
    if (auto* navigation = navigationController()) navigation->pushViewController(list, true);
    searchBar.resignFirstResponder();
}

void LKSearchViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar)
{
    foundation::Log::line("点击取消按钮。。。");
    logText(searchBar.text());
    searchBar.resignFirstResponder();
    // Hidden only after the bar resigns, so the bar is left as it was before editing.
    searchBar.setShowsCancelButton(false, true);
}
