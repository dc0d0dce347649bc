#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;
class ViewController;

// Interface files: layout builders registered under the file's name. A screen's file gets
// the screen as its owner and returns the screen's root view with the outlets connected; a
// cell's or reusable view's file gets no owner and returns its one top-level view. After a
// file is built, every view in it gets awakeFromNib once.
class Nib {
public:
    using Builder = std::function<std::shared_ptr<View>(ViewController* owner)>;

    static void registerNib(const std::string& name, Builder builder);
    static bool exists(const std::string& name);
    static void unregisterNib(const std::string& name);

    // Builds the file; null when no file has that name.
    static std::shared_ptr<View> load(const std::string& name, ViewController* owner = nullptr);
    template <class T> static std::shared_ptr<T> load(const std::string& name, ViewController* owner = nullptr)
    {
        return std::dynamic_pointer_cast<T>(load(name, owner));
    }
};

// Shorthand for a cell or view file without owner.
inline std::shared_ptr<View> loadFromNib(const std::string& name) { return Nib::load(name); }

// Registers a builder at static-initialisation time: `static ui::NibRegistration reg("LKNomalCell", build);`.
struct NibRegistration {
    NibRegistration(const std::string& name, Nib::Builder builder) { Nib::registerNib(name, std::move(builder)); }
};

} // namespace ui
