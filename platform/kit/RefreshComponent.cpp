/*
 * Base strip view for refresh headers and footers. `attach` inserts it behind the content,
 * registers it for scroll events and hooks the pan gesture through a weak pointer. It then runs
 * the subclass's `didAttach` and places it. Scrolls and content-size changes re-place it via
 * `placement`; scrolls also call `offsetChanged`, and a pan that ends or is cancelled calls
 * `dragEnded`. The refresh callback is posted to the main run loop. Detaching calls `willDetach`,
 * stops the spinner and removes the view.
 */
#include "platform/kit/RefreshComponent.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/HUDSpinnerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"

namespace kit {

namespace {

constexpr double kSpinnerSide = 20;
constexpr double kSpinnerGap = 8;
constexpr double kTextSize = 14;

} // namespace

RefreshComponent::RefreshComponent(Callback callback)
    : m_callback(std::move(callback)), m_label(std::make_shared<ui::Label>()),
      m_spinner(std::make_shared<HUDSpinnerView>())
{
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
    m_label->setFont(ui::Font::systemFont(kTextSize));
    m_label->setTextColor(ui::Color::white(0.35));
    m_label->setTextAlignment(ui::TextAlignment::Center);
    m_spinner->setLook(HUDAnimationType::Native, ui::Color::white(0.35));
    m_spinner->setHidden(true);
    addSubview(m_label);
    addSubview(m_spinner);
}

// Derived from the superview, so it is null once the component has been removed; the event
// handlers rely on that to ignore old lists.
ui::ScrollView* RefreshComponent::scrollView() const { return dynamic_cast<ui::ScrollView*>(superview()); }

void RefreshComponent::attach(ui::ScrollView& scrollView)
{
    // Behind the rows and cells, in the content's coordinates.
    scrollView.insertSubview(shared(), 0);
    // `sharedAs` needs the component to be owned by a `shared_ptr`, which `attachRefreshComponent`
    // guarantees.
    scrollView.addScrollObserver(sharedAs<RefreshComponent>());
    // A weak pointer, so the gesture target does not keep the component alive.
    std::weak_ptr<RefreshComponent> weak = sharedAs<RefreshComponent>();
    scrollView.panGestureRecognizer().addTarget(weak, [weak](ui::GestureRecognizer& pan) {
        if (auto self = weak.lock()) self->panChanged(pan);
    });
    // The subclass hook runs before the first placement.
    didAttach(scrollView);
    place();
}

void RefreshComponent::didAttach(ui::ScrollView& /*scrollView*/) {}

void RefreshComponent::panChanged(ui::GestureRecognizer& pan)
{
    ui::ScrollView* owner = scrollView();
    // Ignores the event when the component is detached or the pan belongs to another view.
    if (!owner || pan.view() != owner) return;
    if (pan.state() == ui::GestureState::Ended || pan.state() == ui::GestureState::Cancelled) dragEnded(*owner);
}

void RefreshComponent::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // A component taken out of its list (and still held somewhere) no longer acts.
    if (&scrollView != this->scrollView()) return;
    place();
    offsetChanged(scrollView);
}

void RefreshComponent::scrollViewDidChangeContentSize(ui::ScrollView& scrollView)
{
    if (&scrollView == this->scrollView()) place();
}

void RefreshComponent::place()
{
    if (ui::ScrollView* owner = scrollView()) {
        ui::Rect frame = placement(*owner);
        // The frame is only set when it changes, avoiding repeated frame updates on every scroll
        // step.
        if (!(frame == this->frame())) setFrame(frame);
    }
}

void RefreshComponent::setText(const std::string& text)
{
    m_label->setText(text);
    setNeedsLayout();
}

void RefreshComponent::setSpinning(bool spinning)
{
    m_spinner->setHidden(!spinning);
    if (spinning) {
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
    }
    setNeedsLayout();
}

void RefreshComponent::scheduleCallback()
{
    std::weak_ptr<RefreshComponent> weak = sharedAs<RefreshComponent>();
    foundation::RunLoop::main().post([weak] {
        auto self = weak.lock();
        // The refreshing check at run time means an `endRefreshing` that comes before the post
        // runs stops the callback. A destroyed component is skipped.
        if (self && self->isRefreshing() && self->m_callback) self->m_callback();
    });
}

void RefreshComponent::layoutSubviews()
{
    ui::View::layoutSubviews();
    ui::Rect b = bounds();
    ui::Size text = m_label->sizeThatFits({b.width(), 0});
    double spinnerSpace = m_spinner->isHidden() ? 0 : kSpinnerSide + kSpinnerGap;
    // The spinner and label are centred as one group. For example, with a width of 320, a
    // 100-point text and the spinner shown, the spinner space is 28 and `left` is 96; the spinner
    // centre x is 106 and the label x is 124.
    double left = (b.width() - text.width - spinnerSpace) / 2;
    m_spinner->setBounds({0, 0, kSpinnerSide, kSpinnerSide});
    m_spinner->setCenter({left + kSpinnerSide / 2, b.midY()});
    m_label->setFrame({left + spinnerSpace, b.midY() - text.height / 2, text.width, text.height});
}

void attachRefreshComponent(ui::ScrollView& scrollView, const std::shared_ptr<RefreshComponent>& component)
{
    // A null component is ignored.
    if (component) component->attach(scrollView);
}

void detachRefreshComponent(RefreshComponent& component)
{
    // `willDetach` runs only while the component is still inside a scroll view, so the subclass
    // can undo its changes there.
    if (ui::ScrollView* owner = component.scrollView()) component.willDetach(*owner);
    component.setSpinning(false);
    component.removeFromSuperview();
}

} // namespace kit
