/*
 * Keeps a process-wide table from interface file name to screen factory; registering a name again
 * replaces its factory, and each instantiate calls the factory afresh.
 */
#include "platform/ui/ScreenNib.h"

#include "platform/ui/ViewController.h"

#include <map>

namespace ui {

namespace {

std::map<std::string, ScreenNib::Factory>& factories()
{
    // A function-local static, so registrations made during other files' static initialisation
    // find the map already built.
    static std::map<std::string, ScreenNib::Factory> registered;
    return registered;
}

} // namespace

void ScreenNib::registerScreen(const std::string& nibName, Factory factory) { factories()[nibName] = std::move(factory); }

bool ScreenNib::exists(const std::string& nibName) { return factories().count(nibName) != 0; }

std::shared_ptr<ViewController> ScreenNib::instantiate(const std::string& nibName)
{
    auto it = factories().find(nibName);
    // A name registered with an empty factory counts for exists() but instantiates to null.
    if (it == factories().end() || !it->second) return nullptr;
    return it->second();
}

} // namespace ui
