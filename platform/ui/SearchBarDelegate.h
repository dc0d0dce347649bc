#pragma once

#include <string>

namespace ui {

class SearchBar;

// What a search bar asks of and tells its delegate (every call optional).
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // After every change the user makes to the text.
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) {}
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

} // namespace ui
