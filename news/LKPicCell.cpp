/*
 * Builds the wallpaper cell's view and loads a record's picture into it.
 */
#include "news/LKPicCell.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"

namespace {

// The interface file: an image view filling the cell, following its size.
std::shared_ptr<ui::View> buildPicCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKPicCell>(ui::Rect{0, 0, 186, 330});
    auto picture = std::make_shared<ui::ImageView>(cell->bounds());
    picture->setContentMode(ui::ContentMode::ScaleToFill);
    picture->setClipsToBounds(true);
    // The autoresizing mask keeps the picture filling the cell when the grid sizes the cell away
    // from 186 by 330.
    picture->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    cell->contentView().addSubview(picture);
    // The cell holds the image view only weakly; the content view owns it.
    cell->setPicImage(picture);
    return cell;
}

const ui::NibRegistration kPicCellFile(LKPicCell::kNibName, buildPicCell);

} // namespace

void LKPicCell::setPicModel(std::shared_ptr<LKComicPicModel> model)
{
    m_picModel = std::move(model);
    auto picture = picImage();
    // Without a picture view the record is still kept, but nothing is loaded.
    if (!picture) return;
    // Unlike the browser, this call passes no retry flag.
    kit::WebImage::setImage(*picture, m_picModel ? m_picModel->picture().value_or("") : "", kPlaceholder);
}
