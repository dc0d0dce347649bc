#pragma once

#include "platform/kit/RefreshComponent.h"

namespace kit {

// An automatic load-more footer below a list's content. When the user scrolls down to the end
// of the list (or, on a list shorter than its view, drags it up and lets go), it starts
// refreshing by itself and runs its callback; it stays refreshing until endRefreshing(). In
// the no-more-data state it loads nothing until resetNoMoreData() puts it back to idle. While
// attached, the list's bottom inset holds the footer's height, so the footer shows below the
// last row.
class RefreshFooter : public RefreshComponent {
public:
    enum class State { Idle, Refreshing, NoMoreData };

    static constexpr double kHeight = 44;
    static constexpr const char* kIdleText = "上拉加载更多";
    static constexpr const char* kRefreshingText = "正在加载...";
    static constexpr const char* kNoMoreDataText = "没有更多数据了";

    static std::shared_ptr<RefreshFooter> make(Callback callback);
    explicit RefreshFooter(Callback callback);

    State state() const { return m_state; }
    bool isRefreshing() const override { return m_state == State::Refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    void didAttach(ui::ScrollView& scrollView) override;
    void willDetach(ui::ScrollView& scrollView) override;
    ui::Rect placement(const ui::ScrollView& scrollView) const override;
    void offsetChanged(ui::ScrollView& scrollView) override;
    void dragEnded(ui::ScrollView& scrollView) override;

private:
    void setState(State state);
    static bool contentFillsView(const ui::ScrollView& scrollView);

    State m_state = State::Idle;
    // Only a move towards the end starts a load, so a list left at its end after an empty
    // page does not load again while it merely settles.
    double m_lastOffsetY = 0;
};

} // namespace kit
