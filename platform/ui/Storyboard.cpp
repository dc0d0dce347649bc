/*
 * Keeps a process-wide table from storyboard name to its scenes' factories and its initial scene,
 * and builds screens by calling those factories.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/ViewController.h"

#include <map>

namespace ui {

namespace {

struct Board {
    std::map<std::string, Storyboard::Factory> scenes;
    std::string initial;
};

std::map<std::string, Board>& boards()
{
    // Built on first call, so static SceneRegistration objects in any file can register during
    // static initialization.
    static std::map<std::string, Board> all;
    return all;
}

} // namespace

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, Factory factory,
                               bool initial)
{
    Board& board = boards()[storyboard];
    // Registering an identifier again replaces its factory; the last scene marked initial wins.
    board.scenes[identifier] = std::move(factory);
    if (initial) board.initial = identifier;
}

std::shared_ptr<ViewController> Storyboard::instantiate(const std::string& storyboard, const std::string& identifier)
{
    auto b = boards().find(storyboard);
    if (b == boards().end()) return nullptr;
    auto s = b->second.scenes.find(identifier);
    if (s == b->second.scenes.end()) return nullptr;
    return s->second();
}

std::shared_ptr<ViewController> Storyboard::instantiateInitial(const std::string& storyboard)
{
    auto b = boards().find(storyboard);
    // No initial scene registered gives null.
    if (b == boards().end() || b->second.initial.empty()) return nullptr;
    return instantiate(storyboard, b->second.initial);
}

} // namespace ui
