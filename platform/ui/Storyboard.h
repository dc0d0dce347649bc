#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class ViewController;

// A storyboard: named scenes, each a factory of its screen (which usually builds its view
// from an interface file or in code).
class Storyboard {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory,
                              bool initial = false);
    // Null when the storyboard has no such scene.
    static std::shared_ptr<ViewController> instantiate(const std::string& storyboard, const std::string& identifier);
    static std::shared_ptr<ViewController> instantiateInitial(const std::string& storyboard);
};

struct SceneRegistration {
    SceneRegistration(const std::string& storyboard, const std::string& identifier, Storyboard::Factory factory,
                      bool initial = false)
    {
        Storyboard::registerScene(storyboard, identifier, std::move(factory), initial);
    }
};

} // namespace ui
