#pragma once

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace kit {

class HUDIconView;
class HUDSpinnerView;

// What the progress indicator draws: a rounded box in the middle of the window holding a
// spinner or a message icon above an optional text of several lines. It covers the whole
// window so that, when it takes touches, nothing under it does.
class ProgressHUDView : public ui::View {
public:
    static constexpr double kIndicatorSide = 37;
    static constexpr double kMaxTextWidth = 200;
    static constexpr double kPadding = 16;
    static constexpr double kGap = 10;
    static constexpr double kMinBoxSide = 100;
    static constexpr double kCornerRadius = 14;

    ProgressHUDView();

    void configure(HUDKind kind, const std::string& text, HUDStyle style, HUDAnimationType animationType);
    void stopAnimating();

    const ui::View& box() const { return *m_box; }
    const ui::Label& label() const { return *m_label; }
    const HUDSpinnerView& spinner() const { return *m_spinner; }
    const HUDIconView& icon() const { return *m_icon; }

    void layoutSubviews() override;

private:
    ui::Size textSize() const;

    std::shared_ptr<ui::View> m_box;
    std::shared_ptr<HUDSpinnerView> m_spinner;
    std::shared_ptr<HUDIconView> m_icon;
    std::shared_ptr<ui::Label> m_label;
};

} // namespace kit
