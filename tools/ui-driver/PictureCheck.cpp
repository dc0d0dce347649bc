/*
 * Counts the distinct 32-bit pixel values in a rectangle clipped to the image. It calls the area a
 * picture when at least 64 differ.
 */
#include "tools/ui-driver/PictureCheck.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <unordered_set>

namespace uidriver {

std::size_t PictureCheck::distinctColours(const ui::Image& image, PixelRect rect, std::size_t enough)
{
    // Clipping works like this: a rect at x = -10 with width 50 on a 30-wide image scans columns 0
    // to 29. A rect wholly outside leaves right at or below left and counts 0.
    int left = std::max(rect.x, 0);
    int top = std::max(rect.y, 0);
    int right = std::min(rect.x + rect.width, image.pixelWidth());
    int bottom = std::min(rect.y + rect.height, image.pixelHeight());
    std::unordered_set<std::uint32_t> colours;
    const auto& pixels = image.pixels();
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.pixelWidth());
        for (int x = left; x < right; ++x) {
            colours.insert(row[x]);
            // Stopping at `enough` bounds the work on large photos, since 64 colours settle the
            // question long before every pixel is read.
            if (colours.size() >= enough) return colours.size();
        }
    }
    return colours.size();
}

bool PictureCheck::showsPicture(const ui::Image& image, PixelRect rect)
{
    return distinctColours(image, rect, kMinPictureColours) >= kMinPictureColours;
}

} // namespace uidriver
