#pragma once

#include "platform/kit/Refresh.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the video lists share: bounds-checked row lookup, the row look, and paging with the refresh
// controls.
class LKVideoRows {
public:
    // An answered page joins the rows while the load-more footer runs, else replaces them (the
    // first load or a pull-down).
    template <class T>
    static void takePage(std::vector<std::shared_ptr<T>>& rows, std::vector<std::shared_ptr<T>> page,
                         const ui::ScrollView* list)
    {
        if (list && kit::Refresh::isFooterRefreshing(*list)) {
            rows.insert(rows.end(), page.begin(), page.end());
        } else {
            rows = std::move(page);
        }
    }

    // Installs the pull-down header (the footer back to idle, then page 0) and the load-more
    // footer (the next page). Both hold the screen weakly.
    template <class Screen>
    static void installPaging(ui::ScrollView& list, const std::shared_ptr<Screen>& screen,
                              std::int64_t Screen::*pageNumber, void (Screen::*load)(), double headerIgnoredTop = 0)
    {
        std::weak_ptr<Screen> weak = screen;
        std::weak_ptr<ui::View> weakList = list.shared();
        auto header = kit::RefreshHeader::make([weak, weakList, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            if (auto view = std::dynamic_pointer_cast<ui::ScrollView>(weakList.lock()))
                kit::Refresh::resetFooterNoMoreData(*view);
            (*self).*pageNumber = 0;
            ((*self).*load)();
        });
        header->setIgnoredContentInsetTop(headerIgnoredTop);
        kit::Refresh::setHeader(list, header);
        kit::Refresh::setFooter(list, kit::RefreshFooter::make([weak, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            (*self).*pageNumber += 1;
            ((*self).*load)();
        }));
    }

    // The record at an index, or null when the list no longer holds it (a reload may be queued).
    template <class T>
    static std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        return list[static_cast<std::size_t>(index)];
    }

    // No selection look, and separators and margins flush with the row's edges.
    static void styleRow(ui::TableViewCell& cell);
    // Ends the footer's refreshing, then the header's, each only when it is refreshing.
    static void stopRefresh(ui::ScrollView& list);
};
