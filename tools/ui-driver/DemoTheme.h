#pragma once

#include "platform/ui/Color.h"

namespace uidriver {

// The colours of the kit demo, the application's own brand colours.
struct DemoTheme {
    static ui::Color brandRed() { return ui::Color::fromRGB255(247, 97, 81); }
    static ui::Color navy() { return ui::Color::fromRGB255(24, 42, 53); }
    static ui::Color grey() { return ui::Color::fromRGB255(157, 157, 157); }
};

} // namespace uidriver
