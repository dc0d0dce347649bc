#pragma once

#include <string>

namespace ui {

// A whole-layer transition effect (such as "rippleEffect") that the painter shows over the
// layer it was added to, for `duration` seconds from the moment it was added.
struct Transition {
    std::string type;
    std::string subtype;
    double duration = 0.25;
};

} // namespace ui
