#pragma once

#include "frame/LKViewController.h"

// The root screen of a tab. Every shown screen asks the screens pushed above it to hide the tab
// bar; a tab root takes that back when it disappears, so the bar stays on the roots only.
class LKTabRootViewController : public LKViewController {
public:
    using LKViewController::LKViewController;

    void viewDidDisappear(bool animated) override;
};
