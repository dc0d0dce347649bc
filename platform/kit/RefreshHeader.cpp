/*
 * Drives a pull-to-refresh header through Idle, Pulling and Refreshing as the scroll view reports
 * offset changes and drag ends. While the user drags, the offset alone picks Pulling or Idle;
 * letting go while Pulling starts a refresh, which widens the list's top inset by the header's
 * height, remembers the old top and schedules the callback. endRefreshing and willDetach put that
 * remembered top back, animating the offset when it would otherwise jump. setState keeps the text
 * and the spinner in step with the state.
 */
#include "platform/kit/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace kit {

std::shared_ptr<RefreshHeader> RefreshHeader::make(Callback callback)
{
    return std::make_shared<RefreshHeader>(std::move(callback));
}

RefreshHeader::RefreshHeader(Callback callback) : RefreshComponent(std::move(callback))
{
    setText(kIdleText);
}

void RefreshHeader::setIgnoredContentInsetTop(double inset)
{
    m_ignoredInsetTop = inset;
    place();
}

ui::Rect RefreshHeader::placement(const ui::ScrollView& scrollView) const
{
    // The header's bottom edge lies at y = -m_ignoredInsetTop: with an ignored inset of 20 it
    // spans y -74 to -20, above whatever occupies those 20 points.
    return {0, -kHeight - m_ignoredInsetTop, scrollView.bounds().width(), kHeight};
}

void RefreshHeader::didAttach(ui::ScrollView& scrollView) { scrollView.setAlwaysBounceVertical(true); }

void RefreshHeader::willDetach(ui::ScrollView& scrollView)
{
    // Detaching mid-refresh gives back the height refreshing added; the state is set directly, so
    // the text and spinner are left as they were.
    if (m_state == State::Refreshing) restoreInset(scrollView);
    m_state = State::Idle;
}

void RefreshHeader::setState(State state)
{
    // A drag reports many offsets in the same state; this return keeps the text and spinner from
    // being set again on each one.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
    case State::Idle: setText(kIdleText); break;
    case State::Pulling: setText(kPullingText); break;
    case State::Refreshing: setText(kRefreshingText); break;
    }
    setSpinning(state == State::Refreshing);
}

void RefreshHeader::offsetChanged(ui::ScrollView& scrollView)
{
    if (m_state == State::Refreshing) return;
    // Pulled far enough once the whole header has come down past the resting place.
    double threshold = -scrollView.contentInset().top - kHeight;
    double y = scrollView.contentOffset().y;
    // With a top inset of 64 the threshold is -118: an offset of -120 means the whole header is
    // past the resting place and gives Pulling, while -100 falls back to Idle.
    if (scrollView.isDragging()) {
        setState(y < threshold ? State::Pulling : State::Idle);
    } else if (m_state == State::Pulling) {
        beginRefreshing();
    }
}

void RefreshHeader::dragEnded(ui::ScrollView& /*scrollView*/)
{
    if (m_state == State::Pulling) beginRefreshing();
}

void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing) return;
    setState(State::Refreshing);
    // Unattached, the state and callback still go ahead but no inset is touched.
    if (ui::ScrollView* owner = scrollView()) {
        ui::EdgeInsets inset = owner->contentInset();
        m_insetTopBeforeRefreshing = inset.top;
        inset.top += kHeight;
        // A list at rest moves down to show the header; one still bouncing settles there.
        owner->setContentInset(inset);
    }
    scheduleCallback();
}

void RefreshHeader::endRefreshing()
{
    // Not refreshing means no inset was added, so nothing is restored.
    if (m_state != State::Refreshing) return;
    setState(State::Idle);
    if (ui::ScrollView* owner = scrollView()) restoreInset(*owner);
}

void RefreshHeader::restoreInset(ui::ScrollView& scrollView)
{
    ui::EdgeInsets inset = scrollView.contentInset();
    inset.top = m_insetTopBeforeRefreshing;
    ui::Point before = scrollView.contentOffset();
    scrollView.setContentInset(inset);
    ui::Point after = scrollView.contentOffset();
    // Resetting the inset may pull the offset back; if it moved, the old offset is set again and
    // the new one animated to.
    if (before == after) return;
    // The list was resting on the header: it slides up over it instead of jumping.
    scrollView.setContentOffset(before);
    scrollView.setContentOffset(after, true);
}

} // namespace kit
