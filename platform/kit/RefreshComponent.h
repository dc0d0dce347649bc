#pragma once

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
class Label;
class ScrollView;
}

namespace kit {

class HUDSpinnerView;

// What a pull-down header and a load-more footer share: a strip inside a scroll view (a table
// or collection view) showing a text and, while refreshing, a spinner; it follows the scroll
// view's offset and drags and runs its callback when it starts refreshing. The callback runs
// from the main queue right after, so it never runs inside a scroll step or a touch.
class RefreshComponent : public ui::View, public ui::ScrollViewDelegate {
public:
    using Callback = std::function<void()>;

    explicit RefreshComponent(Callback callback);

    // The scroll view it is attached to, or null.
    ui::ScrollView* scrollView() const;
    virtual bool isRefreshing() const = 0;

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidChangeContentSize(ui::ScrollView& scrollView) override;

protected:
    // Called once it was added to `scrollView`, and once before it leaves it.
    virtual void didAttach(ui::ScrollView& scrollView);
    virtual void willDetach(ui::ScrollView& /*scrollView*/) {}
    // Where it sits in the scroll view's content.
    virtual ui::Rect placement(const ui::ScrollView& scrollView) const = 0;
    virtual void offsetChanged(ui::ScrollView& scrollView) = 0;
    virtual void dragEnded(ui::ScrollView& /*scrollView*/) {}

    void setText(const std::string& text);
    void setSpinning(bool spinning);
    // Runs the callback from the main queue, if it is still refreshing then.
    void scheduleCallback();
    void place();
    const ui::Label& label() const { return *m_label; }

    void layoutSubviews() override;

private:
    friend void attachRefreshComponent(ui::ScrollView&, const std::shared_ptr<RefreshComponent>&);
    friend void detachRefreshComponent(RefreshComponent&);
    void attach(ui::ScrollView& scrollView);
    void panChanged(ui::GestureRecognizer& pan);

    Callback m_callback;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<HUDSpinnerView> m_spinner;
};

// Adds a component to a scroll view (hooks its offset and drags) or takes it out again.
void attachRefreshComponent(ui::ScrollView& scrollView, const std::shared_ptr<RefreshComponent>& component);
void detachRefreshComponent(RefreshComponent& component);

} // namespace kit
