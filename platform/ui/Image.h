#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A decoded bitmap: premultiplied ARGB32 pixels in native byte order (cairo's
// CAIRO_FORMAT_ARGB32), rows of pixelWidth * 4 bytes, with a scale (pixels per point).
class Image {
public:
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    Image(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint32_t> pixels);

    // An application image asset by its fixed name, drawn at the screen's scale; nullptr when
    // there is no such asset.
    static std::shared_ptr<Image> named(const std::string& name);
    // Decodes JPEG, PNG or WebP bytes at scale 1; nullptr when the bytes are not an image.
    static std::shared_ptr<Image> fromData(std::string_view bytes);
    // The same, at most `maxPixels` pixels: for pictures shown no larger than a screen.
    static std::shared_ptr<Image> fromData(std::string_view bytes, std::int64_t maxPixels);

    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    double scale() const { return m_scale; }
    // Size in points: pixels divided by the scale.
    Size size() const { return {m_pixelWidth / m_scale, m_pixelHeight / m_scale}; }
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
    std::size_t byteCount() const { return m_pixels.size() * sizeof(std::uint32_t); }

    // True when every pixel is fully opaque (a JPEG), so that painting may copy it instead of
    // blending it with what lies beneath.
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }

    RenderingMode renderingMode() const { return m_renderingMode; }
    // A copy of the image with another rendering mode (AlwaysOriginal: never tinted).
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;

private:
    int m_pixelWidth;
    int m_pixelHeight;
    double m_scale;
    std::vector<std::uint32_t> m_pixels;
    RenderingMode m_renderingMode = RenderingMode::Automatic;
    bool m_opaque = false;
};

} // namespace ui
