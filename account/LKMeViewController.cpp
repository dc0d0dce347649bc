#include "account/LKMeViewController.h"

void LKMeViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("我的");
}
