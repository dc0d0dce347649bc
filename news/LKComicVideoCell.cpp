/*
 * Builds the series tile in code and registers it under the cell's interface-file name. buildCell
 * stores the cover and the three labels on the cell through its setters. setComicVideoModel later
 * fills those views from a record, so it needs a cell made by buildCell. awakeFromNib adds the
 * rounded corners and the border.
 */
#include "news/LKComicVideoCell.h"

#include "data/KVB_View.h"
#include "frame/LKLabels.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTextHeight = 22;
constexpr double kNameFontSize = 14;
constexpr double kSmallFontSize = 12;
constexpr double kTextInset = 6;
// 55%-opaque black, so the white text stays readable over any cover.
const ui::Color kShadeColor{0, 0, 0, 0.55};
// The band and its labels keep to the tile's bottom edge and width.
constexpr unsigned kBandResizing = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin;

// The square tile the grid gives it: the cover fills it; a dark band along the bottom holds the
// name over the episode count (left) and the update note (right).
std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    // On a 375-point screen the side is (375 - 30) / 2 = 172.5.
    double side = (ui::Screen::main().bounds().width() - 30) / 2;
    auto cell = std::make_shared<LKComicVideoCell>(ui::Rect{0, 0, side, side});
    cell->setBackgroundColor(ui::Color::white());
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, side, side});
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    // The cover resizes together with the tile.
    picture->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    cell->contentView().addSubview(picture);
    cell->setPictureImage(picture);

    // The band is two text rows (44 points) tall and sits at the tile's bottom, at y = 128.5 for a
    // 172.5-point tile.
    auto shade = std::make_shared<ui::View>(ui::Rect{0, side - 2 * kTextHeight, side, 2 * kTextHeight});
    shade->setBackgroundColor(kShadeColor);
    shade->setAutoresizingMask(kBandResizing);
    cell->contentView().addSubview(shade);
    // For a 172.5-point tile, each row has 160.5 points of width between the 6-point insets.
    double width = side - 2 * kTextInset;
    ui::Font small = ui::Font::systemFont(kSmallFontSize);
    ui::View& content = cell->contentView();
    cell->setNameLabel(LKLabels::add(content, {kTextInset, side - 2 * kTextHeight, width, kTextHeight},
                                     ui::Font::systemFont(kNameFontSize), ui::Color::white(), kBandResizing));
    // The episode count fills the left half of the bottom row; the update note fills the right
    // half, aligned to the right.
    cell->setTotalLabel(LKLabels::add(content, {kTextInset, side - kTextHeight, width / 2, kTextHeight}, small,
                                      ui::Color::white(), kBandResizing));
    auto update = LKLabels::add(content, {kTextInset + width / 2, side - kTextHeight, width / 2, kTextHeight}, small,
                                ui::Color::white(), kBandResizing);
    update->setTextAlignment(ui::TextAlignment::Right);
    cell->setUpdateLabel(update);
    return cell;
}

const ui::NibRegistration kCellFile(LKComicVideoCell::kNibName, buildCell);

} // namespace

void LKComicVideoCell::awakeFromNib()
{
    ui::CollectionViewCell::awakeFromNib();
    // Rounds the corners and adds a half-point light border after loading from the interface file.
    KVB_View::setCornerRadius(*this, kCornerRadius);
    layer().setBorderColor(ui::Color::lightText());
    layer().setBorderWidth(kBorderWidth);
}

void LKComicVideoCell::setComicVideoModel(std::shared_ptr<LKComicVideoModel> model)
{
    m_comicVideoModel = std::move(model);
    const LKComicVideoModel* series = m_comicVideoModel.get();
    // A null record or missing URL loads an empty address and shows the "banner_loading" image.
    kit::WebImage::setImage(*m_pictureImage, series ? series->picture().value_or("") : "", "banner_loading");
    m_nameLabel->setText(series ? series->name().value_or("") : "");
    // A total of "12" reads "共12部"; a missing total still reads "共部"; a null record clears all
    // three labels.
    m_totalLabel->setText(series ? "共" + series->total().value_or("") + "部" : "");
    m_updateLabel->setText(series ? series->update().value_or("") : "");
}
