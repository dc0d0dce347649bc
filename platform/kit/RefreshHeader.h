#pragma once

#include "platform/kit/RefreshComponent.h"

namespace kit {

// A pull-down header above a list's content. Pulled down past its own height beyond the
// resting place and let go, it starts refreshing: it stays in view (the list's top inset grows
// by its height), runs its callback and stays refreshing until endRefreshing(). The list keeps
// bouncing vertically even when its content is shorter than the list, so a short list can be
// pulled too. The header sits above the part of the top inset it is told to ignore (a banner
// lying in the inset shows between the header and the rows).
class RefreshHeader : public RefreshComponent {
public:
    enum class State { Idle, Pulling, Refreshing };

    static constexpr double kHeight = 54;
    static constexpr const char* kIdleText = "下拉刷新";
    static constexpr const char* kPullingText = "松开立即刷新";
    static constexpr const char* kRefreshingText = "正在刷新...";

    static std::shared_ptr<RefreshHeader> make(Callback callback);
    explicit RefreshHeader(Callback callback);

    State state() const { return m_state; }
    bool isRefreshing() const override { return m_state == State::Refreshing; }
    void beginRefreshing();
    void endRefreshing();

    double ignoredContentInsetTop() const { return m_ignoredInsetTop; }
    void setIgnoredContentInsetTop(double inset);

protected:
    void didAttach(ui::ScrollView& scrollView) override;
    void willDetach(ui::ScrollView& scrollView) override;
    ui::Rect placement(const ui::ScrollView& scrollView) const override;
    void offsetChanged(ui::ScrollView& scrollView) override;
    void dragEnded(ui::ScrollView& scrollView) override;

private:
    void setState(State state);
    void restoreInset(ui::ScrollView& scrollView);

    State m_state = State::Idle;
    double m_ignoredInsetTop = 0;
    // The list's top inset before refreshing added the header's height.
    double m_insetTopBeforeRefreshing = 0;
};

} // namespace kit
