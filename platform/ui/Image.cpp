#include "platform/ui/Image.h"

#include "platform/ui/ImageDecoder.h"

#include <algorithm>

namespace ui {

// Image::named lives with the asset catalogue (ImageAssets.cpp).

Image::Image(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint32_t> pixels)
    : m_pixelWidth(std::max(pixelWidth, 0)), m_pixelHeight(std::max(pixelHeight, 0)), m_scale(scale > 0 ? scale : 1.0),
      m_pixels(std::move(pixels))
{
    // Readers index rows by the stated size, so the buffer always matches it.
    m_pixels.resize(static_cast<std::size_t>(m_pixelWidth) * static_cast<std::size_t>(m_pixelHeight));
}

std::shared_ptr<Image> Image::fromData(std::string_view bytes)
{
    return ImageDecoder::decode(bytes);
}

std::shared_ptr<Image> Image::fromData(std::string_view bytes, std::int64_t maxPixels)
{
    return ImageDecoder::decode(bytes, maxPixels);
}

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const
{
    auto copy = std::make_shared<Image>(*this);
    copy->m_renderingMode = mode;
    return copy;
}

} // namespace ui
