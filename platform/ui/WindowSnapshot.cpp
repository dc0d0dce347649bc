/*
 * Keeps the snapshot function as a service of the current foundation::Environment, so each
 * environment has its own provider and one installed in one environment is not seen from another.
 * take calls that function, and returns null while none is installed.
 */
#include "platform/ui/WindowSnapshot.h"

#include "platform/foundation/Environment.h"
#include "platform/ui/Image.h"

namespace ui {

namespace {

// The painter's snapshot function, once a host installed one.
struct SnapshotProvider {
    WindowSnapshot::Provider installed;
};

WindowSnapshot::Provider& provider()
{
    return foundation::Environment::current().service<SnapshotProvider>()->installed;
}

} // namespace

void WindowSnapshot::setProvider(Provider p) { provider() = std::move(p); }

bool WindowSnapshot::hasProvider() { return static_cast<bool>(provider()); }

std::shared_ptr<Image> WindowSnapshot::take(Window& window, double scale)
{
    if (!provider()) return nullptr;
    return provider()(window, scale);
}

} // namespace ui
