/*
 * Paints whole numbers with cairo as filled seven-segment rectangles, drawing a negative number as
 * 0. width and draw use the same digit-width and gap factors, so drawOnPlate can centre a number
 * by measuring it first. It then paints a light plate and dark digits inside a saved and restored
 * cairo state, leaving the caller's source unchanged.
 */
#include "tools/content-server/DigitPainter.h"

#include <string>

namespace contentserver {

namespace {

// Bits a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left), g (middle).
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr double kDigitWidth = 0.6;
constexpr double kDigitGap = 0.25;
constexpr double kStroke = 0.14;

void drawDigit(cairo_t* cr, int digit, double x, double y, double h)
{
    double w = h * kDigitWidth;
    double t = h * kStroke;
    double half = h / 2;
    // The rows follow the bit order of kSegments, each as x, y, width, height; vertical segments
    // run half the height less half a stroke.
    const double rects[7][4] = {
        {x + t / 2, y, w - t, t},
        {x + w - t, y + t / 2, t, half - t / 2},
        {x + w - t, y + half, t, half - t / 2},
        {x + t / 2, y + h - t, w - t, t},
        {x, y + half, t, half - t / 2},
        {x, y + t / 2, t, half - t / 2},
        {x + t / 2, y + half - t / 2, w - t, t},
    };
    for (int segment = 0; segment < 7; ++segment) {
        if (kSegments[digit] & (1u << segment))
            cairo_rectangle(cr, rects[segment][0], rects[segment][1], rects[segment][2], rects[segment][3]);
    }
    // All lit segments are added to one path and filled once in the current source.
    cairo_fill(cr);
}

} // namespace

double DigitPainter::width(int number, double height)
{
    double digits = static_cast<double>(std::to_string(number < 0 ? 0 : number).size());
    // For example, 42 at height 10 is 2 × 6 + 1 × 2.5 = 14.5 wide.
    return digits * height * kDigitWidth + (digits - 1) * height * kDigitGap;
}

void DigitPainter::draw(cairo_t* cr, int number, double x, double y, double height)
{
    for (char c : std::to_string(number < 0 ? 0 : number)) {
        drawDigit(cr, c - '0', x, y, height);
        // Advances one digit width plus one gap, matching what width() counts.
        x += height * (kDigitWidth + kDigitGap);
    }
}

void DigitPainter::drawOnPlate(cairo_t* cr, int number, double cx, double cy, double height)
{
    double w = width(number, height);
    double pad = height * 0.3;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, cx - w / 2 - pad, cy - height / 2 - pad, w + 2 * pad, height + 2 * pad);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    draw(cr, number, cx - w / 2, cy - height / 2, height);
    cairo_restore(cr);
}

} // namespace contentserver
