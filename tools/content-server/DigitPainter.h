#pragma once

#include <cairo.h>

namespace contentserver {

// Draws whole numbers as seven-segment digits with plain rectangles. Shapes need no font, so the
// artwork looks the same on every machine and stays byte-for-byte reproducible.
class DigitPainter {
public:
    // Width of the number drawn with digits of the given height.
    static double width(int number, double height);
    // Draws the number with its top-left corner at (x, y), in the current source.
    static void draw(cairo_t* cr, int number, double x, double y, double height);
    // Draws the number centred on (cx, cy) on a rounded plate, so it stays legible on any picture.
    static void drawOnPlate(cairo_t* cr, int number, double cx, double cy, double height);
};

} // namespace contentserver
