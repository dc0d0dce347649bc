#pragma once

namespace ui {

// The web view's default styles: how each HTML element shows before a page styles it, made
// for reading at phone width (pictures never wider than the page, long lines wrapped).
class WebStyleSheet {
public:
    static const char* defaultStyles();
};

} // namespace ui
