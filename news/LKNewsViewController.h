#pragma once

#include "frame/LKTabRootViewController.h"

// The News tab's root screen, at the bottom of the tab's navigation stack.
class LKNewsViewController : public LKTabRootViewController {
public:
    using LKTabRootViewController::LKTabRootViewController;

    void viewDidLoad() override;
};
