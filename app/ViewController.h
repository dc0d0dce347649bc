#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The first-launch guide: five full-screen pages side by side in a paging scroll view. Only a
// tap on the fifth page leaves it, remembering that the guide was seen.
class ViewController : public ui::ViewController {
public:
    static constexpr int kPageCount = 5;
    static constexpr const char* kNotFirstLoading = "NotFirstLoading";

    using ui::ViewController::ViewController;

    // The image asset of a page, 1 to 5: "load1" to "load5".
    static std::string pageImageName(int page) { return "load" + std::to_string(page); }

    void viewDidLoad() override;
    void initUI();
    void pushToHomePage();
};
