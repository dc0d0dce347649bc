/*
 * A load-more strip placed just below the content, which adds its own height to the bottom inset
 * while attached. It moves between Idle, Refreshing and NoMoreData. It begins refreshing from Idle
 * when content that fills the view is scrolled downward to its end, or when an upward drag on a
 * shorter list is let go.
 */
#include "platform/kit/RefreshFooter.h"

#include "platform/ui/ScrollView.h"

namespace kit {

namespace {

// How close to the end, in points, counts as the end.
constexpr double kEndTolerance = 1.0;

} // namespace

std::shared_ptr<RefreshFooter> RefreshFooter::make(Callback callback)
{
    return std::make_shared<RefreshFooter>(std::move(callback));
}

RefreshFooter::RefreshFooter(Callback callback) : RefreshComponent(std::move(callback)) { setText(kIdleText); }

ui::Rect RefreshFooter::placement(const ui::ScrollView& scrollView) const
{
    // Starts at the content's bottom edge and spans the view's width.
    return {0, scrollView.contentSize().height, scrollView.bounds().width(), kHeight};
}

void RefreshFooter::didAttach(ui::ScrollView& scrollView)
{
    // A short list must still move under the finger to be dragged up.
    scrollView.setAlwaysBounceVertical(true);
    ui::EdgeInsets inset = scrollView.contentInset();
    // Undone by `willDetach`, so the inset returns to what it was.
    inset.bottom += kHeight;
    scrollView.setContentInset(inset);
    // A baseline, so the first scroll has a direction to compare against.
    m_lastOffsetY = scrollView.contentOffset().y;
}

void RefreshFooter::willDetach(ui::ScrollView& scrollView)
{
    ui::EdgeInsets inset = scrollView.contentInset();
    inset.bottom -= kHeight;
    scrollView.setContentInset(inset);
}

void RefreshFooter::setState(State state)
{
    // Setting the same state again changes no text and no spinner.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
    case State::Idle: setText(kIdleText); break;
    case State::Refreshing: setText(kRefreshingText); break;
    case State::NoMoreData: setText(kNoMoreDataText); break;
    }
    setSpinning(state == State::Refreshing);
}

bool RefreshFooter::contentFillsView(const ui::ScrollView& scrollView)
{
    // Counts the top inset. For example, with an inset of 64, a content height of 500 and a view
    // height of 568, 564 is not more than 568, so the content does not fill the view.
    return scrollView.contentInset().top + scrollView.contentSize().height > scrollView.bounds().height();
}

void RefreshFooter::offsetChanged(ui::ScrollView& scrollView)
{
    double y = scrollView.contentOffset().y;
    bool towardsEnd = y > m_lastOffsetY;
    // Recorded before the early return below, so direction is always measured from the previous
    // scroll step.
    m_lastOffsetY = y;
    if (m_state != State::Idle || !towardsEnd || !contentFillsView(scrollView)) return;
    // Being within one point of the maximum offset counts as having reached the end.
    if (y >= scrollView.maximumContentOffset().y - kEndTolerance) beginRefreshing();
}

void RefreshFooter::dragEnded(ui::ScrollView& scrollView)
{
    // A list shorter than its view never reaches an end by scrolling: letting go of an upward
    // drag asks for more instead.
    if (m_state != State::Idle || contentFillsView(scrollView)) return;
    // Refreshes when the list was pulled more than one point past its resting offset. For example,
    // with a top inset of 64 the resting offset is -64, and an offset of -60 is above -63, so it
    // refreshes.
    if (scrollView.contentOffset().y > -scrollView.contentInset().top + kEndTolerance) beginRefreshing();
}

void RefreshFooter::beginRefreshing()
{
    if (m_state == State::Refreshing) return;
    setState(State::Refreshing);
    scheduleCallback();
}

void RefreshFooter::endRefreshing()
{
    // Only leaves Refreshing, so NoMoreData stays until `resetNoMoreData`.
    if (m_state == State::Refreshing) setState(State::Idle);
}

// Applies from any state, Idle included.
void RefreshFooter::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void RefreshFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData) setState(State::Idle);
}

} // namespace kit
