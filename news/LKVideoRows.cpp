/*
 * Gives the video list rows a flat look and ends any pull-to-refresh still running on a list.
 */
#include "news/LKVideoRows.h"

#include "platform/kit/Refresh.h"

void LKVideoRows::styleRow(ui::TableViewCell& cell)
{
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.setSeparatorInset({0, 0, 0, 0});
    cell.setLayoutMargins({0, 0, 0, 0});
}

void LKVideoRows::stopRefresh(ui::ScrollView& list)
{
    // Only a refresh that is running gets ended, footer first, then header.
    if (kit::Refresh::isFooterRefreshing(list)) kit::Refresh::endFooterRefreshing(list);
    if (kit::Refresh::isHeaderRefreshing(list)) kit::Refresh::endHeaderRefreshing(list);
}
