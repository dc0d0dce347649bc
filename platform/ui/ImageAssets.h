#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

class Image;

// The application's named image assets: one SVG file per name, drawn once at the screen's
// scale and kept for the life of the process, so every caller of a name shares one bitmap.
class ImageAssets {
public:
    // Assets are drawn for a 2x screen; a 30 x 30 point asset becomes 60 x 60 pixels.
    static constexpr double kScale = 2.0;

    static ImageAssets& shared();

    // The asset called `name`, or nullptr when there is no such asset or its file cannot be drawn.
    // Each name is read once, found or not. Safe to call from any thread.
    std::shared_ptr<Image> imageNamed(const std::string& name);

    // The folder the SVG files are read from: $LUMEKO_ASSETS_DIR when it is set and not empty,
    // otherwise the assets/images folder of the source tree.
    static std::filesystem::path directory();

private:
    static bool isValidName(const std::string& name);
    static std::shared_ptr<Image> render(const std::filesystem::path& file, double scale);

    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Image>> m_images;
};

} // namespace ui
