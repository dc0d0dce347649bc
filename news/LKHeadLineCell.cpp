/*
 * Builds the headline row in code and fills it from a record. The builder is registered under the
 * cell's interface name. It lays out a cover and four labels in a 375 by 133 frame and hands each
 * view to the cell, which keeps only weak handles. setHeadLineModel later writes the record's
 * cover and texts into whichever of those views still exist.
 */
#include "news/LKHeadLineCell.h"

#include "data/LKColors.h"
#include "frame/LKLabels.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"

namespace {

// Laid out for a 375-point screen with rows a fifth of its height: a 4:3 cover on the left,
// the title in up to two lines beside it, the small texts along the bottom. The texts follow
// the row's width; everything keeps its distance from the row's bottom.
constexpr double kCellWidth = 375;
constexpr double kCellHeight = 133;
constexpr double kMargin = 10;
constexpr double kCoverWidth = 144;
// Texts start at 10 + 144 + 12 = 166 points, which leaves 375 − 166 − 10 = 199 points of width
// once the right margin is taken off.
constexpr double kTextLeft = kMargin + kCoverWidth + 12;
constexpr double kTitleHeight = 48;
constexpr double kSmallHeight = 18;
constexpr double kTypeWidth = 64;
constexpr double kPopularityWidth = 96;
constexpr double kTitleFontSize = 16;
constexpr double kSmallFontSize = 12;

std::shared_ptr<ui::View> buildHeadLineCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKHeadLineCell>();
    cell->setFrame({0, 0, kCellWidth, kCellHeight});
    // The content view takes the cell's size before anything is placed in it.
    cell->layoutIfNeeded();
    cell->setBackgroundColor(ui::Color::white());
    ui::View& content = cell->contentView();

    auto cover = std::make_shared<ui::ImageView>(ui::Rect{kMargin, kMargin, kCoverWidth, kCellHeight - 2 * kMargin});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    // Flexible height keeps the 10-point margins above and below the cover when the row is not 133
    // points high.
    cover->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    content.addSubview(cover);
    cell->setCoverImage(cover);

    double textWidth = kCellWidth - kTextLeft - kMargin;
    auto title = LKLabels::add(content, {kTextLeft, kMargin, textWidth, kTitleHeight},
                               ui::Font::systemFont(kTitleFontSize), LKColors::navy());
    title->setNumberOfLines(2);
    cell->setTitleLabel(title);

    // The bottom line sits at 133 − 10 − 18 = 105, and the source label sits one line plus 4
    // points above it, at 83.
    double bottomY = kCellHeight - kMargin - kSmallHeight;
    unsigned bottom = ui::AutoresizingFlexibleTopMargin;
    cell->setNewstypeLabel(LKLabels::add(content, {kTextLeft, bottomY, kTypeWidth, kSmallHeight},
                                         ui::Font::systemFont(kSmallFontSize), LKColors::rowRed(), bottom));
    cell->setNewsauthorLabel(LKLabels::add(content, {kTextLeft, bottomY - kSmallHeight - 4, textWidth, kSmallHeight},
                                           ui::Font::systemFont(kSmallFontSize), LKColors::rowGrey(),
                                           bottom | ui::AutoresizingFlexibleWidth));
    // The count starts at x = 375 − 10 − 96 = 269, so its right edge is 10 points in from the
    // row's edge, and the flexible left margin keeps it there as the row widens.
    auto popularity = LKLabels::add(
        content, {kCellWidth - kMargin - kPopularityWidth, bottomY, kPopularityWidth, kSmallHeight},
        ui::Font::systemFont(kSmallFontSize), LKColors::rowGrey(), bottom | ui::AutoresizingFlexibleLeftMargin);
    popularity->setTextAlignment(ui::TextAlignment::Right);
    cell->setPopularityLabel(popularity);
    return cell;
}

// Registered at static initialization, so the table can build this row by the interface file's
// name.
const ui::NibRegistration kHeadLineCellFile(LKHeadLineCell::kNibName, buildHeadLineCell);

void setText(const std::shared_ptr<ui::Label>& label, std::string text)
{
    if (label) label->setText(std::move(text));
}

} // namespace

std::string LKHeadLineCell::popularityText(const std::string& popularity) { return "浏览:" + popularity + "次"; }

void LKHeadLineCell::setHeadLineModel(std::shared_ptr<LKHeadLineModel> model)
{
    m_headLineModel = std::move(model);
    // A null record is shown as a default one, so every label is still overwritten.
    const LKHeadLineModel empty{};
    const LKHeadLineModel& shown = m_headLineModel ? *m_headLineModel : empty;
    if (auto cover = coverImage()) kit::WebImage::setImage(*cover, shown.cover().value_or(""), kPlaceholder);
    setText(titleLabel(), shown.title().value_or(""));
    setText(newstypeLabel(), shown.newstype_content().value_or(""));
    setText(newsauthorLabel(), shown.newsauthor_content().value_or(""));
    // The count's wording is added only for a real record, so a null one leaves the label empty
    // rather than showing the wrapper text with no number.
    setText(popularityLabel(), m_headLineModel ? popularityText(shown.popularity().value_or("")) : "");
}
