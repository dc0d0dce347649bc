#pragma once

#include "platform/ui/ViewController.h"

// The first-launch guide: five full-screen pages side by side in a paging scroll view. Only a
// tap on the fifth page leaves it, remembering that the guide was seen.
class ViewController : public ui::ViewController {
public:
    static constexpr int kPageCount = 5;
    static constexpr const char* kNotFirstLoading = "NotFirstLoading";

    using ui::ViewController::ViewController;

    void viewDidLoad() override;
    void initUI();
    void pushToHomePage();
};
