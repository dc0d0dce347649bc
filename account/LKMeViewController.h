#pragma once

#include "frame/LKTabRootViewController.h"

// The Me tab's root screen, made from the scene "Me" of the storyboard "Main".
class LKMeViewController : public LKTabRootViewController {
public:
    using LKTabRootViewController::LKTabRootViewController;

    void viewDidLoad() override;
};
