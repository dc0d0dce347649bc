#pragma once

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace foundation {
class Timer;
}

namespace kit {

// The progress indicator's spinner: a ring of spokes (or dots) fading round the circle, turned
// one step at a time by a run-loop timer while it animates.
class HUDSpinnerView : public ui::View {
public:
    static constexpr int kSpokeCount = 12;
    static constexpr double kStepInterval = 1.0 / 12.0;

    HUDSpinnerView();
    ~HUDSpinnerView() override;

    void setLook(HUDAnimationType type, const ui::Color& color);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer != nullptr; }
    // Steps turned since the spinner started animating.
    int step() const { return m_step; }

    void layoutSubviews() override;

private:
    void advance();

    HUDAnimationType m_type = HUDAnimationType::Native;
    std::vector<std::shared_ptr<ui::View>> m_spokes;
    std::shared_ptr<foundation::Timer> m_timer;
    int m_step = 0;
};

} // namespace kit
