/*
 * Keeps one map from a file name to its builder. Registering a name again replaces its builder.
 * load runs the builder with the owner, then walks the returned tree, calling awakeFromNib on
 * children before their parent.
 */
#include "platform/ui/Nib.h"

#include "platform/ui/View.h"

#include <map>
#include <mutex>

namespace ui {

namespace {

std::map<std::string, Nib::Builder>& registry()
{
    // A function-local static, so registrations made during static initialisation find the map
    // already built.
    static std::map<std::string, Nib::Builder> builders;
    return builders;
}

void awakeTree(View& view)
{
    // The walk goes over a local copy of the subview list.
    auto subviews = view.subviews();
    for (auto& sub : subviews) awakeTree(*sub);
    view.awakeFromNib();
}

} // namespace

void Nib::registerNib(const std::string& name, Builder builder) { registry()[name] = std::move(builder); }

bool Nib::exists(const std::string& name) { return registry().count(name) != 0; }

void Nib::unregisterNib(const std::string& name) { registry().erase(name); }

std::shared_ptr<View> Nib::load(const std::string& name, ViewController* owner)
{
    auto it = registry().find(name);
    if (it == registry().end()) return nullptr;
    Builder builder = it->second;
    auto root = builder(owner);
    if (root) awakeTree(*root);
    return root;
}

} // namespace ui
