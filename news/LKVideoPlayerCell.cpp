/*
 * Builds the episode row's view from the shared row layout and fills its picture, title and length
 * from a record.
 */
#include "news/LKVideoPlayerCell.h"

#include "news/LKVideoDurationText.h"
#include "news/LKVideoRowLayout.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"

namespace {

std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKVideoPlayerCell>();
    // The layout makes the picture, title and duration views sized for the 100-point row.
    LKVideoRowLayout::Parts parts = LKVideoRowLayout::build(*cell, LKVideoPlayerCell::kRowHeight);
    cell->setIconImage(parts.picture);
    cell->setTitleLabel(parts.title);
    cell->setDurationLabel(parts.duration);
    return cell;
}

const ui::NibRegistration kCellFile(LKVideoPlayerCell::kNibName, buildCell);

} // namespace

void LKVideoPlayerCell::setModel(std::shared_ptr<LKComicVideoPlayerModel> model)
{
    m_model = std::move(model);
    // The three parts are dereferenced without a check, so `setModel` needs them set first, as the
    // builder does. The loading picture here is "banner_loading".
    kit::WebImage::setImage(*m_iconImage, m_model ? m_model->imgUrl().value_or("") : "", "banner_loading");
    m_titleLabel->setText(m_model ? m_model->title().value_or("") : "");
    // A null record clears the length along with the title.
    m_durationLabel->setText(m_model ? LKVideoDurationText::format(m_model->duration()) : "");
}
