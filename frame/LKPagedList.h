#pragma once

#include "frame/LKMainQueueHop.h"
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
    // What a paged screen tells the paging about itself: its page counter and the load of the
    // page it names, how the reload after an answer holds the screen, whether the screen shows
    // the progress indicator until an answer comes, and how many points of the list's top inset
    // the pull-down header leaves to something lying there (a banner; none when null).
    template <class Screen>
    struct Paging {
        std::int64_t Screen::*pageNumber;
        void (Screen::*load)();
        LKMainQueueHop::Hold reloadHold;
        bool showsProgress = true;
        double (*headerIgnoredTop)() = nullptr;
    };

    // Each of these does nothing without a list (a screen whose view is gone).

    // Installs the pull-down header (the footer back to idle, then page 0) and the load-more
    // footer (the next page). Both hold the screen weakly.
    template <class Screen>
    static void installPaging(ui::ScrollView* list, const std::shared_ptr<Screen>& screen, const Paging<Screen>& paging)
    {
        if (!list) return;
        std::weak_ptr<Screen> weak = screen;
        std::weak_ptr<ui::View> weakList = list->shared();
        auto pageNumber = paging.pageNumber;
        auto load = paging.load;
        auto header = kit::RefreshHeader::make([weak, weakList, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            if (auto view = std::dynamic_pointer_cast<ui::ScrollView>(weakList.lock()))
                kit::Refresh::resetFooterNoMoreData(*view);
            (*self).*pageNumber = 0;
            ((*self).*load)();
        });
        header->setIgnoredContentInsetTop(paging.headerIgnoredTop ? paging.headerIgnoredTop() : 0);
        kit::Refresh::setHeader(*list, header);
        kit::Refresh::setFooter(*list, kit::RefreshFooter::make([weak, pageNumber, load] {
            auto self = weak.lock();
            if (!self) return;
            (*self).*pageNumber += 1;
            ((*self).*load)();
        }));
    }

    // What follows an answered page: the refresh controls end, the progress indicator goes, the
    // list reloads on the main queue by way of the global queue and, once the first page has
    // come, the refresh controls are put in.
    template <class Screen, class List>
    static void finishPage(const std::shared_ptr<Screen>& screen, List* list, const Paging<Screen>& paging)
    {
        stopRefresh(list);
        if (paging.showsProgress) kit::ProgressHUD::shared()->dismiss();
        reloadSoon(screen, list, paging.reloadHold);
        if (needsPaging(list)) installPaging(list, screen, paging);
    }

    // Reloads the list after one trip through the global queue, the screen held as asked.
    template <class Screen, class List>
    static void reloadSoon(const std::shared_ptr<Screen>& screen, List* list, LKMainQueueHop::Hold hold)
    {
        if (!list) return;
        std::weak_ptr<ui::View> weakList = list->shared();
        LKMainQueueHop::run<Screen>(screen, hold, [weakList](Screen&) {
            if (auto view = std::dynamic_pointer_cast<List>(weakList.lock())) view->reloadData();
        });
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
