/*
 * Registers a code-built layout under the cell's nib name and fills each category cell from its
 * record. The registered builder makes the cell with a square image view and a centred label below
 * it, and hands both to the cell's setters. awakeFromNib then borders and rounds the icon.
 * setClassModel shows the record's icon through the web image loader and puts its name in the
 * label.
 */
#include "comics/LKClassificationCell.h"

#include "data/KVB_View.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTitleFontSize = 14;
constexpr const char* kPlaceholder = "banner_loading";

// Three items share the screen width less 20 points; on a 375-point-wide screen each is (375 − 20)
// / 3 ≈ 118.3 points wide and 148.3 tall with the name strip.
double itemWidth() { return (ui::Screen::main().bounds().width() - 20) / 3; }

// The icon is a square as wide as the item, so its corner radius of half the width makes it
// a circle; the name sits centred in the strip below it.
std::shared_ptr<ui::View> buildClassificationCell(ui::ViewController*)
{
    double width = itemWidth();
    auto cell = std::make_shared<LKClassificationCell>(
        ui::Rect{0, 0, width, width + LKClassificationCell::kTitleHeight});

    auto icon = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, width});
    icon->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->contentView().addSubview(icon);
    cell->setIconImage(icon);

    auto title = std::make_shared<ui::Label>(ui::Rect{0, width, width, LKClassificationCell::kTitleHeight});
    title->setFont(ui::Font::systemFont(kTitleFontSize));
    title->setTextColor(ui::Color::fromRGB255(51, 51, 51));
    title->setTextAlignment(ui::TextAlignment::Center);
    cell->contentView().addSubview(title);
    cell->setTitleLabel(title);
    return cell;
}

const ui::NibRegistration kClassificationCellFile(LKClassificationCell::kNibName, buildClassificationCell);

} // namespace

void LKClassificationCell::awakeFromNib()
{
    ui::CollectionViewCell::awakeFromNib();
    m_iconImage->layer().setBorderColor(ui::Color::darkGray());
    m_iconImage->layer().setBorderWidth(kBorderWidth);
    // The radius reads itemWidth again rather than the icon's frame, so it matches the builder's
    // side only while the screen width is the one the cell was built with.
    KVB_View::setCornerRadius(*m_iconImage, itemWidth() * 0.5);
}

void LKClassificationCell::setClassModel(std::shared_ptr<LKClassificationModel> model)
{
    m_classModel = std::move(model);
    // A missing record or icon passes an empty address to the loader, and the label falls back to
    // empty text the same way.
    std::string icon = m_classModel ? m_classModel->icon().value_or("") : "";
    kit::WebImage::setImage(*m_iconImage, icon, kPlaceholder);
    m_titleLabel->setText(m_classModel ? m_classModel->name().value_or("") : "");
}
