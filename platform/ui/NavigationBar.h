#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class BarStyle { Default = 0, Black = 1 };

// The system navigation bar of a navigation controller. The app keeps it hidden and draws
// its own navigation view; only its style and visibility are state here.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;

    using View::View;

    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle style)
    {
        m_style = style;
        setNeedsDisplay();
    }

private:
    BarStyle m_style = BarStyle::Default;
};

} // namespace ui
