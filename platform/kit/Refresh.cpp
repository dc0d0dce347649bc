/*
 * Keeps at most one pull-down header and one load-more footer per scroll view. It finds each one
 * among the view's subviews by its dynamic type rather than storing it. Each state call looks the
 * component up and forwards to it, and does nothing when there is none.
 */
#include "platform/kit/Refresh.h"

#include "platform/ui/ScrollView.h"

namespace kit::Refresh {

namespace {

// Returns the first subview of type T, so the earliest one wins if there are several.
template <class T> std::shared_ptr<T> find(const ui::ScrollView& list)
{
    for (auto& sub : list.subviews()) {
        if (auto found = std::dynamic_pointer_cast<T>(sub)) return found;
    }
    return nullptr;
}

template <class T> void replace(ui::ScrollView& list, std::shared_ptr<T> component)
{
    if (auto old = find<T>(list)) {
        // Setting the component already attached is a no-op. Detaching and reattaching it would
        // rerun the attach hooks, such as the footer's inset change.
        if (old == component) return;
        detachRefreshComponent(*old);
    }
    // A null component only removes the old one, because `attachRefreshComponent` ignores null.
    attachRefreshComponent(list, component);
}

} // namespace

void setHeader(ui::ScrollView& list, std::shared_ptr<RefreshHeader> header) { replace(list, std::move(header)); }

std::shared_ptr<RefreshHeader> header(const ui::ScrollView& list) { return find<RefreshHeader>(list); }

bool hasHeader(const ui::ScrollView& list) { return header(list) != nullptr; }

bool isHeaderRefreshing(const ui::ScrollView& list)
{
    auto h = header(list);
    return h && h->isRefreshing();
}

void endHeaderRefreshing(const ui::ScrollView& list)
{
    if (auto h = header(list)) h->endRefreshing();
}

void setFooter(ui::ScrollView& list, std::shared_ptr<RefreshFooter> footer) { replace(list, std::move(footer)); }

std::shared_ptr<RefreshFooter> footer(const ui::ScrollView& list) { return find<RefreshFooter>(list); }

bool hasFooter(const ui::ScrollView& list) { return footer(list) != nullptr; }

bool isFooterRefreshing(const ui::ScrollView& list)
{
    auto f = footer(list);
    return f && f->isRefreshing();
}

void endFooterRefreshing(const ui::ScrollView& list)
{
    if (auto f = footer(list)) f->endRefreshing();
}

void endFooterRefreshingWithNoMoreData(const ui::ScrollView& list)
{
    if (auto f = footer(list)) f->endRefreshingWithNoMoreData();
}

void resetFooterNoMoreData(const ui::ScrollView& list)
{
    if (auto f = footer(list)) f->resetNoMoreData();
}

} // namespace kit::Refresh
