/*
 * Draws each catalogue picture onto a cairo RGB24 surface and compresses the pixels to JPEG with
 * TurboJPEG. jpeg() creates the surface, paint() picks one painter by the picture's kind, and
 * encode() reads the finished surface memory. Each painter seeds its own Random from the
 * description's seed and draws in a fixed order, so the same random draws, and hence the same
 * picture, come back for the same description. All painters but the comic page end by drawing the
 * label on a plate through DigitPainter.
 */
#include "tools/content-server/Artwork.h"

#include "tools/content-server/DigitPainter.h"
#include "tools/content-server/Random.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace contentserver {

namespace {

// The JPEG quality handed to tjCompress2 for every picture.
constexpr int kJpegQuality = 82;

struct Colour {
    double r, g, b;
};

// A colour from hue (0-360), saturation and value (0-1).
Colour hsv(double h, double s, double v)
{
    // The hue is reduced modulo 360 and split into six 60-degree sectors. For example, h = 120, s
    // = 1, v = 1 gives sector value 2, c = 1, x = 0 and m = 0, which falls in the third branch:
    // pure green.
    h = std::fmod(h, 360.0) / 60.0;
    double c = v * s;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 1) { r = c; g = x; }
    else if (h < 2) { r = x; g = c; }
    else if (h < 3) { g = c; b = x; }
    else if (h < 4) { g = x; b = c; }
    else if (h < 5) { r = x; b = c; }
    else { r = c; b = x; }
    return {r + m, g + m, b + m};
}

// The alpha defaults to 1, which is fully opaque.
void setColour(cairo_t* cr, Colour c, double alpha = 1)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void fillGradient(cairo_t* cr, double w, double h, Colour top, Colour bottom, bool diagonal)
{
    // The gradient runs vertically from (0,0) to (0,h), or diagonally to (w,h). cairo_paint then
    // covers the whole surface, so this always starts a picture.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, diagonal ? w : 0, h);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

void circle(cairo_t* cr, double x, double y, double radius)
{
    // Starting a new sub-path keeps the arc from being joined by a line to whatever point the path
    // was at before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

// Soft round shapes scattered over an area, the recurring motif of covers and posters.
void scatterBubbles(cairo_t* cr, Random& random, double w, double h, double hue, int count)
{
    // Each bubble takes three more random draws for hue, position and size. The count therefore
    // changes the random sequence for everything drawn after the bubbles.
    for (int i = 0; i < count; ++i) {
        setColour(cr, hsv(hue + random.range(-40, 40), 0.5, 0.95), 0.35);
        circle(cr, random.range(0, static_cast<int>(w)), random.range(0, static_cast<int>(h)),
            std::min(w, h) * random.range(5, 30) / 100.0);
        cairo_fill(cr);
    }
}

// The contents of one comic panel: a horizon, a figure and sometimes a speech bubble.
void paintPanelScene(cairo_t* cr, Random& random, double x, double y, double w, double h)
{
    double hue = random.range(0, 359);
    // The sky gradient is anchored to the panel's own top and bottom, not to the page.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, y, 0, y + h);
    Colour top = hsv(hue, 0.15, 0.98);
    Colour bottom = hsv(hue, 0.35, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // The ground fills the bottom quarter in the opposite hue, so it contrasts with the sky.
    setColour(cr, hsv(hue + 180, 0.3, 0.6));
    cairo_rectangle(cr, x, y + h * 0.75, w, h * 0.25);
    cairo_fill(cr);

    double size = std::min(w, h);
    double fx = x + w * random.range(25, 75) / 100.0;
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
    circle(cr, fx, y + h * 0.4, size * 0.12);
    cairo_fill(cr);
    // The body runs from just under the head to 1px above the panel's bottom edge.
    cairo_rectangle(cr, fx - size * 0.1, y + h * 0.52, size * 0.2, h * 0.48 - 1);
    cairo_fill(cr);

    // Only some panels get a speech bubble. When the chance fails, the bubble's two position draws
    // are not taken, so later panels see a different random sequence.
    if (random.chance(60)) {
        double bx = x + w * random.range(20, 80) / 100.0;
        double by = y + h * 0.18;
        // The scale turns the unit circle into an ellipse 0.44 by 0.24 of the shorter side.
        // Restoring before the fill and stroke keeps the built path but drops the scale, so the
        // 3px outline is not stretched.
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_scale(cr, size * 0.22, size * 0.12);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

} // namespace

std::string Artwork::jpeg(const ImageSpec& drawing)
{
    // A width or height of zero or less yields the empty string before cairo is called.
    if (drawing.width <= 0 || drawing.height <= 0)
        return {};
    // The unique_ptr destroys the surface on every return, including the early one after a failed
    // status check.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, drawing.width, drawing.height), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_t* cr = cairo_create(surface.get());
    paint(cr, drawing);
    cairo_destroy(cr);
    // The flush makes sure all drawing has reached the surface memory before encode() reads the
    // raw pixels.
    cairo_surface_flush(surface.get());
    return encode(surface.get());
}

void Artwork::paint(cairo_t* cr, const ImageSpec& drawing)
{
    // Every ImageKind value has its own case, and each case returns. Kinds that share a look share
    // a painter, and only their sizes differ.
    switch (drawing.kind) {
    case ImageKind::Cover: return paintCover(cr, drawing);
    case ImageKind::Banner: return paintBanner(cr, drawing);
    case ImageKind::CategoryIcon: return paintIcon(cr, drawing);
    case ImageKind::Page: return paintPage(cr, drawing);
    case ImageKind::Wallpaper:
    case ImageKind::WallpaperSmall:
    case ImageKind::WallpaperLarge: return paintWallpaper(cr, drawing);
    case ImageKind::HeadlineCover:
    case ImageKind::HeadlinePicture:
    case ImageKind::ArticlePicture: return paintLandscape(cr, drawing);
    case ImageKind::GameThumb:
    case ImageKind::GameLarge:
    case ImageKind::SeriesCover:
    case ImageKind::EpisodeThumb: return paintVideoFrame(cr, drawing);
    }
}

void Artwork::paintCover(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    // The bubbles stay in the top three quarters. The dark band covers the rest, and the label
    // plate sits at its middle, 87.5% of the height.
    fillGradient(cr, w, h, hsv(hue, 0.55, 0.95), hsv(hue + 50, 0.8, 0.55), false);
    scatterBubbles(cr, random, w, h * 0.75, hue, 6);
    setColour(cr, hsv(hue + 200, 0.7, 0.3), 0.85);
    cairo_rectangle(cr, 0, h * 0.75, w, h * 0.25);
    cairo_fill(cr);
    DigitPainter::drawOnPlate(cr, drawing.label, w / 2, h * 0.875, h * 0.12);
}

void Artwork::paintBanner(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    fillGradient(cr, w, h, hsv(hue, 0.6, 0.95), hsv(hue + 90, 0.7, 0.6), true);
    cairo_set_line_width(cr, h * 0.05);
    // The stripes rise at 45 degrees, from (i*w/8, h) to (i*w/8 + h, 0). Starting at i = -4 lets
    // the left corner be covered too. For a 750x450 banner, the first stripe runs from x = -375 at
    // the bottom to x = 75 at the top.
    for (int i = -4; i < 12; ++i) {
        setColour(cr, hsv(hue + 180, 0.3, 1), 0.18);
        cairo_move_to(cr, i * w / 8, h);
        cairo_line_to(cr, i * w / 8 + h, 0);
        cairo_stroke(cr);
    }
    setColour(cr, hsv(hue + 30, 0.4, 1), 0.6);
    circle(cr, w * 0.7, h * 0.45, h * 0.32);
    cairo_fill(cr);
    DigitPainter::drawOnPlate(cr, drawing.label, w * 0.12, h * 0.8, h * 0.14);
}

void Artwork::paintIcon(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    fillGradient(cr, w, h, hsv(hue, 0.5, 1), hsv(hue + 30, 0.7, 0.8), false);
    // The rings are drawn largest first so the smaller ones sit on top. On a 200x200 icon, the
    // radii are 75, 50 and 25.
    for (int ring = 3; ring >= 1; --ring) {
        setColour(cr, hsv(hue + ring * 40, 0.6, 0.9), 0.6);
        circle(cr, w / 2, h / 2, std::min(w, h) * ring / 8.0);
        cairo_fill(cr);
    }
    DigitPainter::drawOnPlate(cr, drawing.label, w / 2, h / 2, h * 0.22);
}

void Artwork::paintPage(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double margin = 24, gutter = 16;
    double footer = 90;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Tall strips get more rows of panels, so every panel keeps a comic-like shape.
    int rows = std::max(1, static_cast<int>(std::lround((h - footer) / 420.0)));
    // The row height is what is left after the footer, the top and bottom margins and the gutters
    // between rows. With h = 1300 and 3 rows, that is (1300 - 90 - 48 - 32) / 3 ≈ 376.7.
    double rowHeight = (h - footer - 2 * margin - (rows - 1) * gutter) / rows;
    for (int row = 0; row < rows; ++row) {
        double y = margin + row * (rowHeight + gutter);
        int columns = random.range(1, 3);
        double available = w - 2 * margin - (columns - 1) * gutter;
        double x = margin;
        for (int column = 0; column < columns; ++column) {
            // Each column but the last takes its even share scaled by 80 to 120 percent. The last
            // column takes whatever remains up to the right margin, so every row ends flush with
            // it.
            double share = column == columns - 1 ? (w - margin - x) : available / columns * random.range(80, 120) / 100.0;
            paintPanelScene(cr, random, x, y, share, rowHeight);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 6);
            cairo_rectangle(cr, x, y, share, rowHeight);
            cairo_stroke(cr);
            x += share + gutter;
        }
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    double digits = 56;
    // The label is right-aligned against the margin and centred vertically in the footer.
    // DigitPainter::width measures it at the same 56px digit height it is drawn at.
    DigitPainter::draw(cr, drawing.label, w - margin - DigitPainter::width(drawing.label, digits), h - footer + (footer - digits) / 2, digits);
    // The second label is drawn only when it is zero or more. It goes at the footer's left in a
    // lighter grey and half the size.
    if (drawing.smallLabel >= 0) {
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
        DigitPainter::draw(cr, drawing.smallLabel, margin, h - footer + (footer - 28) / 2, 28);
    }
}

void Artwork::paintWallpaper(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    // The gradient goes from dark at the top to bright at the bottom. The stars below are confined
    // to the top 60% of the height.
    fillGradient(cr, w, h, hsv(hue + 200, 0.7, 0.25), hsv(hue, 0.6, 0.9), false);
    for (int i = 0; i < 60; ++i) {
        cairo_set_source_rgba(cr, 1, 1, 1, random.range(30, 90) / 100.0);
        circle(cr, random.range(0, static_cast<int>(w)), random.range(0, static_cast<int>(h * 0.6)), w * random.range(2, 6) / 1000.0);
        cairo_fill(cr);
    }
    setColour(cr, hsv(hue + 40, 0.2, 1), 0.9);
    circle(cr, w * random.range(25, 75) / 100.0, h * 0.25, w * 0.15);
    cairo_fill(cr);
    setColour(cr, hsv(hue + 200, 0.6, 0.15));
    // The ridge is nine points around 70% of the height, each varied by up to 8 hundredths. The
    // path is closed back along the bottom edge by the fill.
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, w * i / 8, h * (0.7 + random.range(-8, 8) / 100.0));
    cairo_line_to(cr, w, h);
    cairo_fill(cr);
    DigitPainter::drawOnPlate(cr, drawing.label, w / 2, h * 0.9, w * 0.08);
}

void Artwork::paintLandscape(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    // The landscape uses the same three-ridge scheme for headline covers, headline pictures and
    // article pictures. Only their sizes and seeds differ.
    fillGradient(cr, w, h, hsv(hue, 0.35, 1), hsv(hue + 20, 0.5, 0.85), false);
    setColour(cr, hsv(40, 0.6, 1));
    circle(cr, w * random.range(15, 85) / 100.0, h * 0.3, h * 0.12);
    cairo_fill(cr);
    // The layers are drawn back to front. Each sits 12 hundredths lower and 0.2 darker than the
    // one before, from a base of 0.55 with value 0.7 down to 0.79 with value 0.3.
    for (int layer = 0; layer < 3; ++layer) {
        setColour(cr, hsv(hue + 120 + layer * 15, 0.5, 0.7 - layer * 0.2));
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 6; ++i)
            cairo_line_to(cr, w * i / 6, h * (0.55 + layer * 0.12 + random.range(-10, 10) / 100.0));
        cairo_line_to(cr, w, h);
        cairo_fill(cr);
    }
    DigitPainter::drawOnPlate(cr, drawing.label, w * 0.85, h * 0.85, h * 0.1);
}

void Artwork::paintVideoFrame(cairo_t* cr, const ImageSpec& drawing)
{
    Random random(drawing.seed);
    double w = drawing.width, h = drawing.height;
    double hue = random.range(0, 359);
    fillGradient(cr, w, h, hsv(hue, 0.7, 0.45), hsv(hue + 60, 0.8, 0.2), true);
    scatterBubbles(cr, random, w, h, hue, 5);
    // The disc is a translucent black circle 18% of the shorter side in radius. The white triangle
    // inside it, pointing right, is the play sign.
    double r = std::min(w, h) * 0.18;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    circle(cr, w / 2, h / 2, r);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, w / 2 - r * 0.35, h / 2 - r * 0.5);
    cairo_line_to(cr, w / 2 + r * 0.55, h / 2);
    cairo_line_to(cr, w / 2 - r * 0.35, h / 2 + r * 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    DigitPainter::drawOnPlate(cr, drawing.label, w * 0.15, h * 0.82, h * 0.1);
}

std::string Artwork::encode(cairo_surface_t* surface)
{
    // RGB24 pixels are native-endian 32-bit words with the red byte third from the bottom.
    constexpr int kPixelFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
    tjhandle handle = tjInitCompress();
    if (!handle)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The surface stride is passed as the row pitch, so any padding cairo adds at row ends is
    // skipped.
    int status = tjCompress2(handle, cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_stride(surface), cairo_image_surface_get_height(surface), kPixelFormat, &buffer, &size,
        TJSAMP_420, kJpegQuality, TJFLAG_FASTDCT);
    std::string bytes;
    // A failed compression leaves the string empty, which jpeg() passes on as its failure result.
    if (status == 0 && buffer)
        bytes.assign(reinterpret_cast<const char*>(buffer), size);
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

} // namespace contentserver
