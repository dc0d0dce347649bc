/*
 * Clears, after disappearing, the tab-bar hiding flag that the base sets on every appearance.
 */
#include "frame/LKTabRootViewController.h"

void LKTabRootViewController::viewDidDisappear(bool animated)
{
    LKViewController::viewDidDisappear(animated);
    setHidesBottomBarWhenPushed(false);
}
