/*
 * Ends a list's refresh controls after an answer or after a failure; each function does nothing
 * for a null list.
 */
#include "frame/LKPagedList.h"

void LKPagedList::stopRefresh(ui::ScrollView* list)
{
    if (!list) return;
    if (kit::Refresh::isFooterRefreshing(*list)) kit::Refresh::endFooterRefreshing(*list);
    if (kit::Refresh::isHeaderRefreshing(*list)) kit::Refresh::endHeaderRefreshing(*list);
}

void LKPagedList::endAfterFailure(ui::ScrollView* list)
{
    if (!list) return;
    // Called without first checking whether the footer runs, unlike the header below.
    kit::Refresh::endFooterRefreshingWithNoMoreData(*list);
    if (kit::Refresh::isHeaderRefreshing(*list)) kit::Refresh::endHeaderRefreshing(*list);
}
