#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The look the rows of both video lists share: a 16:9 picture at the left, the title in two
// lines beside it, and a line of small grey details under the title (the length at the left,
// an optional second text at the right). The two row cells' interface files build it.
class LKVideoRowLayout {
public:
    static constexpr double kRowWidth = 375;
    static constexpr double kMargin = 10;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kDetailFontSize = 12;
    static constexpr double kDetailHeight = 20;

    struct Parts {
        std::shared_ptr<ui::ImageView> picture;
        std::shared_ptr<ui::Label> title;
        std::shared_ptr<ui::Label> duration;
        std::shared_ptr<ui::Label> detail;
    };

    // Lays the parts out in the cell's content view for rows of `rowHeight`.
    static Parts build(ui::TableViewCell& cell, double rowHeight);
};
