#pragma once

#include "tools/content-server/Catalogue.h"

#include <cairo.h>

#include <string>

namespace contentserver {

// Draws the catalogue's pictures with cairo and encodes them as JPEG with TurboJPEG. Each picture
// depends only on its description, so the same description always gives the same bytes.
class Artwork {
public:
    // The JPEG bytes of the picture, or an empty string when it could not be made.
    static std::string jpeg(const ImageSpec& drawing);

private:
    static void paint(cairo_t* cr, const ImageSpec& drawing);
    static void paintCover(cairo_t* cr, const ImageSpec& drawing);
    static void paintBanner(cairo_t* cr, const ImageSpec& drawing);
    static void paintIcon(cairo_t* cr, const ImageSpec& drawing);
    static void paintPage(cairo_t* cr, const ImageSpec& drawing);
    static void paintWallpaper(cairo_t* cr, const ImageSpec& drawing);
    static void paintLandscape(cairo_t* cr, const ImageSpec& drawing);
    static void paintVideoFrame(cairo_t* cr, const ImageSpec& drawing);
    static std::string encode(cairo_surface_t* surface);
};

} // namespace contentserver
