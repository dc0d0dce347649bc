#include "platform/ui/ImageAssets.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#ifndef LUMEKO_ASSETS_DIR
#define LUMEKO_ASSETS_DIR "assets/images"
#endif

namespace ui {

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

void logFailure(const std::filesystem::path& file, GError* error)
{
    foundation::Log::format("image asset %s: %s", file.c_str(), error ? error->message : "cannot be drawn");
    if (error)
        g_error_free(error);
}

// Copies the surface's rows into a tightly packed vector; cairo may pad rows to its stride.
std::vector<std::uint32_t> pixelsOf(cairo_surface_t* surface, int width, int height)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    data + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width) * 4);
    return pixels;
}

} // namespace

ImageAssets& ImageAssets::shared()
{
    return *foundation::Environment::current().service<ImageAssets>();
}

std::shared_ptr<Image> ImageAssets::imageNamed(const std::string& name)
{
    if (!isValidName(name))
        return nullptr;
    // The lock is held while drawing so that two first callers of one name cannot end up
    // with two different bitmaps.
    std::lock_guard lock(m_mutex);
    if (auto found = m_images.find(name); found != m_images.end())
        return found->second;
    // A name without a drawable file is remembered as missing too: placeholders are asked for
    // by every cell, and a broken file should cost one log line, not one per cell.
    const std::filesystem::path file = directory() / (name + ".svg");
    std::error_code ignored;
    auto image = std::filesystem::is_regular_file(file, ignored) ? render(file, kScale) : nullptr;
    m_images.emplace(name, image);
    return image;
}

std::filesystem::path ImageAssets::directory()
{
    const char* overridden = std::getenv("LUMEKO_ASSETS_DIR");
    if (overridden && *overridden)
        return overridden;
    return LUMEKO_ASSETS_DIR;
}

// Names are plain identifiers, so a name can never reach a file outside the assets folder.
bool ImageAssets::isValidName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                           || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

std::shared_ptr<Image> ImageAssets::render(const std::filesystem::path& file, double scale)
{
    GError* error = nullptr;
    HandlePtr handle(rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        logFailure(file, error);
        return nullptr;
    }
    // The document's width and height are its size in points.
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 || height <= 0) {
        logFailure(file, nullptr);
        return nullptr;
    }
    const int pixelWidth = static_cast<int>(std::lround(width * scale));
    const int pixelHeight = static_cast<int>(std::lround(height * scale));
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        logFailure(file, nullptr);
        return nullptr;
    }
    ContextPtr cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        logFailure(file, error);
        return nullptr;
    }
    return std::make_shared<Image>(pixelWidth, pixelHeight, scale, pixelsOf(surface.get(), pixelWidth, pixelHeight));
}

std::shared_ptr<Image> Image::named(const std::string& name) { return ImageAssets::shared().imageNamed(name); }

} // namespace ui
