#pragma once

#include "tools/ui-driver/DemoScreen.h"

namespace uidriver {

// A search field and the line that reports what was searched for.
class DemoSearchScreen : public DemoScreen {
public:
    DemoSearchScreen() : DemoScreen("搜索") {}
    void viewDidLoad() override;
};

} // namespace uidriver
