#pragma once

#include "platform/ui/Control.h"

#include <vector>

namespace ui {

// A row of dots, one per page, the current one in its own colour, centred in the bounds.
// No dots are shown for zero pages (or for one, when hidesForSinglePage is set).
class PageControl : public Control {
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9;

    using Control::Control;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const Color& color);
    Color currentPageIndicatorTintColor() const { return m_currentDotColor; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    Size sizeForNumberOfPages(int pages) const;
    // Where the painter draws the dots, in the control's coordinates.
    std::vector<Rect> dotFrames() const;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_dotColor = Color::white(1.0, 0.2);
    Color m_currentDotColor = Color::white();
};

} // namespace ui
