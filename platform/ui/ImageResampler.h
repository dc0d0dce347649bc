#pragma once

#include <memory>

namespace ui {

class Image;

// Redraws a whole image at another pixel size with a filter that averages what it shrinks, so
// that a picture can be made ready, once and off the main thread, at the size it is shown at.
class ImageResampler {
public:
    // The image at `width` x `height` pixels and `scale` pixels a point, opaque when it was;
    // nullptr for an empty size or image.
    static std::shared_ptr<Image> resampled(const Image& image, int width, int height, double scale);
};

} // namespace ui
