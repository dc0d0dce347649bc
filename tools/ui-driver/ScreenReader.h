#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace ui {
class Window;
}

namespace uidriver {

// A text a person can see: a label's text and the part of the label that is on screen.
struct VisibleText {
    std::string text;
    ui::Rect rect;
};

// Reads the screen as a person does: the texts of labels (button titles included) that are
// not hidden, not transparent, and not clipped away or outside the window.
class ScreenReader {
public:
    // In drawing order: later texts lie above earlier ones.
    static std::vector<VisibleText> visibleTexts(ui::Window& window);
    // The topmost visible text containing `needle`, if any.
    static const VisibleText* find(const std::vector<VisibleText>& texts, const std::string& needle);
};

} // namespace uidriver
