#pragma once

#include "frame/LKPageSlot.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>
#include <vector>

// What every paged list screen does with its refresh controls: a pull-down header that starts
// again at page 0, a load-more footer that asks for the next page, and how an answer or a
// failure ends them.
class LKPagedList {
public:
    // Each of these does nothing without a list (a screen whose view is gone).

    // Installs the pull-down header (the footer back to idle, then page 0) and the load-more
    // footer (the next page). Both hold the screen weakly. The header ignores `headerIgnoredTop`
    // points of the list's top inset (a banner lying there).
    template <class Screen>
    static void installPaging(ui::ScrollView* list, const std::shared_ptr<Screen>& screen,
                              std::int64_t Screen::*pageNumber, void (Screen::*load)(), double headerIgnoredTop = 0)
    {
        if (!list) return;
        std::weak_ptr<Screen> weak = screen;
        std::weak_ptr<ui::View> weakList = list->shared();
        auto header = kit::RefreshHeader::make([weak, weakList, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            if (auto view = std::dynamic_pointer_cast<ui::ScrollView>(weakList.lock()))
                kit::Refresh::resetFooterNoMoreData(*view);
            (*self).*pageNumber = 0;
            ((*self).*load)();
        });
        header->setIgnoredContentInsetTop(headerIgnoredTop);
        kit::Refresh::setHeader(*list, header);
        kit::Refresh::setFooter(*list, kit::RefreshFooter::make([weak, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            (*self).*pageNumber += 1;
            ((*self).*load)();
        }));
    }

    // What follows an answered page: the screen's refresh controls end, the progress indicator
    // goes, the list reloads and, once the first page has come, the refresh controls are put in.
    template <class Screen>
    static void finishPage(Screen& screen, ui::ScrollView* list, void (Screen::*stopRefresh)(),
                           void (Screen::*reload)(), void (Screen::*installRefresh)())
    {
        (screen.*stopRefresh)();
        kit::ProgressHUD::shared()->dismiss();
        (screen.*reload)();
        if (needsPaging(list)) (screen.*installRefresh)();
    }

    // Whether the list has no refresh controls yet: they are installed once the first page came.
    static bool needsPaging(const ui::ScrollView* list) { return list && !kit::Refresh::hasHeader(*list); }

    // An answered page joins the rows while the load-more footer runs, else replaces them (the
    // first load or a pull-down); an answer served again replaces what its request put in.
    template <class T>
    static void takePage(std::vector<std::shared_ptr<T>>& rows, std::vector<std::shared_ptr<T>> page,
                         const ui::ScrollView* list, LKPageSlot& slot)
    {
        slot.place(rows, std::move(page), isLoadingMore(list));
    }

    // Whether the load-more footer runs: an answer now is the next page.
    static bool isLoadingMore(const ui::ScrollView* list) { return list && kit::Refresh::isFooterRefreshing(*list); }

    // After an answer: ends the footer's refreshing, then the header's, each only when it runs.
    static void stopRefresh(ui::ScrollView* list);
    // After a failure: the footer shows that nothing more comes, and a pull-down that failed
    // ends too, or the list could never be pulled again.
    static void endAfterFailure(ui::ScrollView* list);
};
