#pragma once

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}

namespace kit {

// The progress indicator's message icon, made of plain views: a ring holding an "i" for
// information, a tick for success or a cross for an error.
class HUDIconView : public ui::View {
public:
    static constexpr double kRingSide = 30;

    HUDIconView();

    void setKind(HUDKind kind, const ui::Color& color);
    HUDKind kind() const { return m_kind; }

    void layoutSubviews() override;

private:
    HUDKind m_kind = HUDKind::None;
    std::shared_ptr<ui::View> m_ring;
    std::shared_ptr<ui::Label> m_letter;
    std::shared_ptr<ui::View> m_strokeA;
    std::shared_ptr<ui::View> m_strokeB;
};

} // namespace kit
