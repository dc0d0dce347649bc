/*
 * The setters store a value, clamping page counts and the current page, and mark the control for
 * redraw. dotFrames spaces equal dots evenly, centred in the bounds.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // The current page stays within 0 to pages - 1; with zero pages it is 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& color)
{
    m_dotColor = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color)
{
    m_currentDotColor = color;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0) return {0, 0};
    // For example, three pages take 3 × 7 + 2 × 9 = 39 points across and 7 down.
    return {pages * kDotDiameter + (pages - 1) * kDotSpacing, kDotDiameter};
}

std::vector<Rect> PageControl::dotFrames() const
{
    std::vector<Rect> dots;
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage)) return dots;
    Size total = sizeForNumberOfPages(m_pages);
    Rect b = bounds();
    // For example, bounds 100 wide with 39 of dots put the first dot at x 30.5.
    double x = b.x() + (b.width() - total.width) / 2;
    double y = b.y() + (b.height() - kDotDiameter) / 2;
    for (int i = 0; i < m_pages; ++i) dots.push_back({x + i * (kDotDiameter + kDotSpacing), y, kDotDiameter, kDotDiameter});
    return dots;
}

} // namespace ui
