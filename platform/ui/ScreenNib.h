#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class ViewController;

// Screens made by the name of their interface file alone, for a container that shows a screen
// without knowing its class. The screen's own source registers it next to its file.
class ScreenNib {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static void registerScreen(const std::string& nibName, Factory factory);
    static bool exists(const std::string& nibName);
    // The screen of that file, its view not loaded yet; null when no screen has that file.
    static std::shared_ptr<ViewController> instantiate(const std::string& nibName);
};

// Registers at static-initialisation time:
// `const ui::ScreenNibRegistration reg("LKHeadLineViewController", [] { return std::make_shared<...>(); });`
struct ScreenNibRegistration {
    ScreenNibRegistration(const std::string& nibName, ScreenNib::Factory factory)
    {
        ScreenNib::registerScreen(nibName, std::move(factory));
    }
};

} // namespace ui
