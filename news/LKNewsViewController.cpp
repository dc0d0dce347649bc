#include "news/LKNewsViewController.h"

void LKNewsViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("资讯");
}

void LKNewsViewController::viewDidDisappear(bool animated)
{
    LKViewController::viewDidDisappear(animated);
    // A tab root keeps the tab bar: only the screens pushed above it hide it.
    setHidesBottomBarWhenPushed(false);
}
