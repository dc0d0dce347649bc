#include "news/LKNewsViewController.h"

void LKNewsViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("资讯");
}
