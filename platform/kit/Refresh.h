#pragma once

#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"

#include <memory>

namespace ui {
class ScrollView;
}

namespace kit::Refresh {

// The pull-down header and load-more footer of a list (a table, a collection view or any
// scroll view). Setting one replaces the list's earlier one; null takes it away. The calls on
// the state of a list's header or footer do nothing on a list that has none.

void setHeader(ui::ScrollView& list, std::shared_ptr<RefreshHeader> header);
std::shared_ptr<RefreshHeader> header(const ui::ScrollView& list);
bool hasHeader(const ui::ScrollView& list);
bool isHeaderRefreshing(const ui::ScrollView& list);
void endHeaderRefreshing(const ui::ScrollView& list);

void setFooter(ui::ScrollView& list, std::shared_ptr<RefreshFooter> footer);
std::shared_ptr<RefreshFooter> footer(const ui::ScrollView& list);
bool hasFooter(const ui::ScrollView& list);
bool isFooterRefreshing(const ui::ScrollView& list);
void endFooterRefreshing(const ui::ScrollView& list);
void endFooterRefreshingWithNoMoreData(const ui::ScrollView& list);
void resetFooterNoMoreData(const ui::ScrollView& list);

} // namespace kit::Refresh
