#include "account/LKMeViewController.h"

void LKMeViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("我的");
}

void LKMeViewController::viewDidDisappear(bool animated)
{
    LKViewController::viewDidDisappear(animated);
    // A tab root keeps the tab bar: only the screens pushed above it hide it.
    setHidesBottomBarWhenPushed(false);
}
