#pragma once

#include "platform/ui/PanGestureRecognizer.h"

#include <memory>

namespace ui {
class NavigationController;
}

namespace kit {

// A back swipe that works from anywhere on a pushed screen, not only from the left edge: a
// rightward drag pops the top screen interactively (it follows the finger) and, on release,
// pops it when it went past a third of the width or was flicked to the right, else slides it
// back. It never starts on a stack's root, during a push or pop, or for a drag that is not
// mostly rightwards; scroll views and carousels under the finger that can move the way the
// finger goes keep their drags, since their recognizers sit deeper and begin first.
// It also keeps the system navigation bar hidden when the app asks for that.
class FullScreenBackSwipe : public ui::PanGestureRecognizer {
public:
    static constexpr double kPopFraction = 1.0 / 3.0;
    static constexpr double kFlickVelocity = 600;

    // The swipe of a navigation controller, added to its view the first time.
    static std::shared_ptr<FullScreenBackSwipe> install(ui::NavigationController& navigation);
    // The swipe installed on it, or null.
    static std::shared_ptr<FullScreenBackSwipe> of(ui::NavigationController& navigation);
    // Tells the navigation controller's swipe that the system bar is to stay hidden on every
    // screen (installing the swipe if needed); the bar is hidden at once and after each swipe.
    static void setNavigationBarStaysHidden(ui::NavigationController& navigation, bool hidden);

    explicit FullScreenBackSwipe(std::weak_ptr<ui::NavigationController> navigation);

    bool navigationBarStaysHidden() const { return m_barStaysHidden; }

    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    bool mayBegin() const;
    void handle();

    std::weak_ptr<ui::NavigationController> m_navigation;
    bool m_barStaysHidden = false;
    bool m_popping = false;
};

} // namespace kit
