#include "platform/ui/WindowSnapshot.h"

#include "platform/ui/Image.h"

namespace ui {

namespace {

WindowSnapshot::Provider& provider()
{
    static WindowSnapshot::Provider installed;
    return installed;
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
