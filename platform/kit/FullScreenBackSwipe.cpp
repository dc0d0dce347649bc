/*
 * Drives a navigation controller's interactive pop from a rightward drag anywhere on its view,
 * with one recognizer per controller. touchesMoved() fails the gesture early through mayBegin().
 * handle() maps the states of the drag onto beginning, updating, finishing or cancelling the pop,
 * and m_popping records whether a pop really began.
 */
#include "platform/kit/FullScreenBackSwipe.h"

#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace kit {

std::shared_ptr<FullScreenBackSwipe> FullScreenBackSwipe::of(ui::NavigationController& navigation)
{
    for (auto& recognizer : navigation.view()->gestureRecognizers()) {
        if (auto swipe = std::dynamic_pointer_cast<FullScreenBackSwipe>(recognizer)) return swipe;
    }
    return nullptr;
}

std::shared_ptr<FullScreenBackSwipe> FullScreenBackSwipe::install(ui::NavigationController& navigation)
{
    // Reusing the swipe that of() finds keeps repeated installs from adding a second one.
    if (auto existing = of(navigation)) return existing;
    auto swipe = std::make_shared<FullScreenBackSwipe>(navigation.sharedAs<ui::NavigationController>());
    navigation.view()->addGestureRecognizer(swipe);
    return swipe;
}

void FullScreenBackSwipe::setNavigationBarStaysHidden(ui::NavigationController& navigation, bool hidden)
{
    install(navigation)->m_barStaysHidden = hidden;
    // Passing false only clears the flag and does not show the bar again.
    if (hidden) navigation.setNavigationBarHidden(true, false);
}

FullScreenBackSwipe::FullScreenBackSwipe(std::weak_ptr<ui::NavigationController> navigation)
    : m_navigation(std::move(navigation))
{
    setMaximumNumberOfTouches(1);
    addAction([this](ui::GestureRecognizer&) { handle(); });
}

bool FullScreenBackSwipe::mayBegin() const
{
    auto navigation = m_navigation.lock();
    if (!navigation || navigation->viewControllers().size() < 2) return false;
    if (navigation->isTransitioning() || navigation->isInteractivePopRunning()) return false;
    ui::Point t = translationInView(nullptr);
    // A drag of (30, 10) may begin; one of (30, 40) or (-30, 0) may not.
    return t.x > 0 && std::abs(t.x) > std::abs(t.y);
}

void FullScreenBackSwipe::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    // Decided once the finger has moved far enough for a drag: anything but a rightward
    // drag on a pushed screen is left to the views under the finger.
    if (state() == ui::GestureState::Possible && numberOfTouches() > 0 &&
        translationInView(nullptr).length() >= kHysteresis && !mayBegin()) {
        setState(ui::GestureState::Failed);
        return;
    }
    // Reached only while the drag is still allowed or too short to judge.
    ui::PanGestureRecognizer::touchesMoved(touches, event);
}

void FullScreenBackSwipe::handle()
{
    auto navigation = m_navigation.lock();
    if (!navigation || !view()) return;
    // At least 1, so a zero-width view cannot cause a division by zero.
    double width = std::max(1.0, navigation->view()->bounds().width());
    double progress = std::clamp(translationInView(nullptr).x / width, 0.0, 1.0);
    double full = ui::NavigationController::kTransitionDuration;
    switch (state()) {
    case ui::GestureState::Began:
        // The pop may be refused; m_popping stops later states from touching a pop that never
        // started.
        m_popping = navigation->beginInteractivePop();
        break;
    case ui::GestureState::Changed:
        if (m_popping) navigation->updateInteractivePop(progress);
        break;
    case ui::GestureState::Ended: {
        if (!m_popping) break;
        m_popping = false;
        double velocity = velocityInView(nullptr).x;
        // A fast rightward flick always pops. Otherwise the screen pops past a third of the width
        // unless it is flicked back: with width 300 and a drag of 120 (progress 0.4), velocity
        // -100 pops and -700 slides back.
        bool pop = velocity > kFlickVelocity || (progress > kPopFraction && velocity > -kFlickVelocity);
        if (pop) {
            // The remaining time scales with the distance left: at progress 0.4 a finish takes 0.6
            // of the full duration and a cancel takes 0.4.
            navigation->finishInteractivePop(full * (1 - progress));
        } else {
            navigation->cancelInteractivePop(full * progress);
        }
        if (m_barStaysHidden) navigation->setNavigationBarHidden(true, false);
        break;
    }
    case ui::GestureState::Cancelled:
        if (m_popping) navigation->cancelInteractivePop(full * progress);
        m_popping = false;
        break;
    default: break;
    }
}

} // namespace kit
