/*
 * Builds the shared row look in a cell sized from the row height: a 16:9 picture at the left, then
 * a two-line title beside it, with the duration and detail labels sharing the line under the
 * title. The parts are handed back for the caller to fill.
 */
#include "news/LKVideoRowLayout.h"

#include "data/LKColors.h"
#include "frame/LKLabels.h"

LKVideoRowLayout::Parts LKVideoRowLayout::build(ui::TableViewCell& cell, double rowHeight)
{
    cell.setFrame({0, 0, kRowWidth, rowHeight});
    cell.setBackgroundColor(ui::Color::clear());
    // The content view takes the cell's size before anything is placed in it.
    cell.layoutIfNeeded();
    ui::View& content = cell.contentView();
    // For rows of 100: the picture is 80 high and 80 * 16 / 9 ≈ 142.2 wide.
    double pictureHeight = rowHeight - 2 * kMargin;
    double pictureWidth = pictureHeight * 16 / 9;
    Parts parts;
    parts.picture = std::make_shared<ui::ImageView>(ui::Rect{kMargin, kMargin, pictureWidth, pictureHeight});
    parts.picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    parts.picture->setClipsToBounds(true);
    content.addSubview(parts.picture);

    double textX = 2 * kMargin + pictureWidth;
    // With rows of 100: textX ≈ 162.2 and textWidth ≈ 202.8 of the 375-wide row.
    double textWidth = kRowWidth - textX - kMargin;
    // The title takes the picture's height less the detail line: 60 for rows of 100.
    parts.title = LKLabels::add(content, {textX, kMargin, textWidth, pictureHeight - kDetailHeight},
                                ui::Font::systemFont(kTitleFontSize), LKColors::navy());
    parts.title->setNumberOfLines(2);
    // The detail line sits on the bottom margin: y = 70 for rows of 100.
    double detailY = rowHeight - kMargin - kDetailHeight;
    parts.duration = LKLabels::add(content, {textX, detailY, textWidth / 2, kDetailHeight},
                                   ui::Font::systemFont(kDetailFontSize), LKColors::rowGrey());
    // The two small labels split the text width in half, and the right one aligns right.
    parts.detail = LKLabels::add(content, {textX + textWidth / 2, detailY, textWidth / 2, kDetailHeight},
                                 ui::Font::systemFont(kDetailFontSize), LKColors::rowGrey());
    parts.detail->setTextAlignment(ui::TextAlignment::Right);
    return parts;
}
