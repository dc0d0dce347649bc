#pragma once

#include "platform/ui/Color.h"

// The application's brand colours, named once for every screen.
namespace LKColors {

inline ui::Color brandRed() { return ui::Color::fromRGB255(247, 97, 81); }
inline ui::Color navy() { return ui::Color::fromRGB255(24, 42, 53); }
inline ui::Color inactiveGrey() { return ui::Color::fromRGB255(157, 157, 157); }

// Small text on the rows of lists stands out from their white or light backgrounds by at least
// 4.5:1: the brand red darkened (5.3:1 on white) and a dark grey (5.7:1 on white).
inline ui::Color rowRed() { return ui::Color::fromRGB255(200, 50, 35); }
inline ui::Color rowGrey() { return ui::Color::fromRGB255(102, 102, 102); }

// Black or white, whichever stands out more from an opaque background.
ui::Color textOn(const ui::Color& background);

} // namespace LKColors
