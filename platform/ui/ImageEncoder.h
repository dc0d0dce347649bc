#pragma once

#include <optional>
#include <string>

namespace ui {

class Image;

// Turns an image into PNG bytes (libpng), with straight (not premultiplied) RGBA pixels.
class ImageEncoder {
public:
    // The PNG file's bytes; nothing for an empty image or when libpng fails (`error` says why).
    static std::optional<std::string> encodePng(const Image& image, std::string* error = nullptr);
};

} // namespace ui
