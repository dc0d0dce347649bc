#pragma once

#include "platform/ui/Color.h"

// The application's brand colours, named once for every screen.
namespace LKColors {

inline ui::Color brandRed() { return ui::Color::fromRGB255(247, 97, 81); }
inline ui::Color navy() { return ui::Color::fromRGB255(24, 42, 53); }
inline ui::Color inactiveGrey() { return ui::Color::fromRGB255(157, 157, 157); }

} // namespace LKColors
