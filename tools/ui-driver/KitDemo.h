#pragma once

#include <memory>

namespace uidriver {

// A small app made of kit views only (a table in a navigation stack in a tab bar, a detail
// page, a search field), for trying the window host and the UI driver without the real
// application. Launching makes its window key and visible; the returned object keeps it.
class KitDemo {
public:
    static std::shared_ptr<void> launch();
};

} // namespace uidriver
