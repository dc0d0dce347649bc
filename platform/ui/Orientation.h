/*
 * Orientation values and masks in which each orientation's bit is 1 shifted left by its value.
 * orientationMaskFor does that shift; isLandscape tests the two landscape values.
 */
#pragma once

namespace ui {

enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// Bit masks of supported orientations: bit (orientation value) set.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    // 30 is 2 + 4 + 8 + 16, all four orientations. Unknown maps to bit 0, which no mask contains.
    InterfaceOrientationMaskAll = 30,
    // 26 is 2 + 8 + 16, every orientation except upside-down's 4.
    InterfaceOrientationMaskAllButUpsideDown = 26,
};

constexpr unsigned orientationMaskFor(InterfaceOrientation o) { return 1u << static_cast<unsigned>(o); }
constexpr bool isLandscape(InterfaceOrientation o)
{
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

} // namespace ui
