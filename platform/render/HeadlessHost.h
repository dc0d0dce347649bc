#pragma once

#include "platform/render/FrameRenderer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ui {
class Image;
class View;
} // namespace ui

namespace render {

// Renders without a display: a view tree (usually a window) into an image or a PNG file,
// with the same painter the window host shows on screen.
class HeadlessHost {
public:
    // The default pixel density of rendered frames: the phone's 2x screen.
    static constexpr double kDefaultScale = 2.0;

    // A one-off picture of `root` at `scale`: its bounds' size times the scale in pixels.
    static std::shared_ptr<ui::Image> renderImage(const ui::View& root, double scale = kDefaultScale);
    static bool writePng(const ui::View& root, const std::filesystem::path& path, double scale = kDefaultScale,
                         std::string* error = nullptr);

    // Makes this painter the provider of window snapshots (the view extension's screenShot).
    static void installSnapshotProvider();

    // A host that keeps rendering the same tree frame after frame, so that transitions
    // starting between frames have the old picture to move away from.
    std::shared_ptr<ui::Image> renderFrame(const ui::View& root, double scale = kDefaultScale);
    const PaintStats& lastStats() const { return m_renderer.stats(); }

private:
    FrameRenderer m_renderer;
};

} // namespace render
