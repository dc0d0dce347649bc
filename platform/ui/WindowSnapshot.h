#pragma once

#include <functional>
#include <memory>

namespace ui {

class Image;
class Window;

// An image of a window as it is shown now. The view tree holds no drawing code, so the
// painter of the render layer installs itself here; until one is installed there is no
// snapshot.
class WindowSnapshot {
public:
    using Provider = std::function<std::shared_ptr<Image>(Window& window, double scale)>;

    static void setProvider(Provider provider);
    static bool hasProvider();
    // The window drawn at `scale` pixels per point; null without a provider.
    static std::shared_ptr<Image> take(Window& window, double scale);
};

} // namespace ui
