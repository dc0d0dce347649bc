#pragma once

#include "data/LKViewController.h"

// The News tab's root screen, at the bottom of the tab's navigation stack.
class LKNewsViewController : public LKViewController {
public:
    using LKViewController::LKViewController;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
};
