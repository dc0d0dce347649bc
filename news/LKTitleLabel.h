#pragma once

#include "platform/ui/Label.h"

// A strip title that marks its selection by colour alone: brand red when fully selected, grey
// otherwise. Kept beside KVBTitleLabel; the news tab draws its strip with that one.
class LKTitleLabel : public ui::Label {
public:
    static constexpr double kFontSize = 17;

    explicit LKTitleLabel(const ui::Rect& frame);

    double scale() const { return m_scale; }
    void setScale(double scale);
    long index() const { return m_index; }
    void setIndex(long index) { m_index = index; }

private:
    double m_scale = 0;
    long m_index = 0;
};
