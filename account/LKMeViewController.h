#pragma once

#include "data/LKViewController.h"

// The Me tab's root screen, made from the scene "Me" of the storyboard "Main".
class LKMeViewController : public LKViewController {
public:
    using LKViewController::LKViewController;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
};
