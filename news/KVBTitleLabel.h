#pragma once

#include "platform/ui/Label.h"

// A title of the news tab's strip: white 15-point text that grows with how far its page is
// selected, up to 1.2 times its size on the selected page.
class KVBTitleLabel : public ui::Label {
public:
    static constexpr double kFontSize = 15;
    static constexpr double kGrowth = 0.2;

    KVBTitleLabel();

    double scale() const { return m_scale; }
    // 0 (not selected) to 1 (selected), fractions while the pages move.
    void setScale(double scale);
    long index() const { return m_index; }
    void setIndex(long index) { m_index = index; }

private:
    double m_scale = 0;
    long m_index = 0;
};
