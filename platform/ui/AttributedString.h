#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <optional>
#include <string>

namespace ui {

// Text with one font and colour over its whole length (all the app ever attributes).
struct AttributedString {
    std::string text;
    std::optional<Font> font;
    std::optional<Color> color;
};

} // namespace ui
