#pragma once

#include <cstddef>

namespace ui {
class Image;
}

namespace uidriver {

// Tells a picture (a photo, a video frame) from a blank or flat area the way a glance does: a
// plain background, a tiled pattern or a line of text has a handful of colours; a picture has
// many.
class PictureCheck {
public:
    static constexpr std::size_t kMinPictureColours = 64;

    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The distinct colours in the part of `image` the rectangle covers (clipped to the image);
    // counting stops at `enough`.
    static std::size_t distinctColours(const ui::Image& image, PixelRect rect, std::size_t enough);
    static bool showsPicture(const ui::Image& image, PixelRect rect);
};

} // namespace uidriver
