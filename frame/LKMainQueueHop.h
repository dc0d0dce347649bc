#pragma once

#include <functional>
#include <memory>

// The screens' "reload on the main queue by way of the global queue": the work runs on the
// main queue after one trip through the global queue, so it runs after everything the main
// queue already holds. The screen is held as its screen asks: strongly (it lives until the
// work has run) or weakly (the work is dropped once the screen is gone). Either way the last
// strong reference is never released off the main thread.
class LKMainQueueHop {
public:
    enum class Hold { Strong, Weak };

    template <class Screen>
    static void run(const std::shared_ptr<Screen>& screen, Hold hold, std::function<void(Screen&)> work)
    {
        if (!screen) return;
        if (hold == Hold::Strong) {
            hop([screen, work = std::move(work)] { work(*screen); });
            return;
        }
        std::weak_ptr<Screen> weak = screen;
        hop([weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        });
    }

private:
    // The global-queue step only hands the task on, so whatever the task holds is released on
    // the main thread once it has run there.
    static void hop(std::function<void()> task);
};
