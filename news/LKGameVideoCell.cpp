/*
 * Builds the game-video row from the shared row layout, then fills its picture and labels from one
 * record, clearing every one of them when the record is null.
 */
#include "news/LKGameVideoCell.h"

#include "news/LKVideoDurationText.h"
#include "news/LKVideoRowLayout.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Nib.h"

namespace {

std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKGameVideoCell>();
    // The layout is built for kRowHeight, and the views it returns are kept, so that setVideoModel
    // can fill them.
    LKVideoRowLayout::Parts parts = LKVideoRowLayout::build(*cell, LKGameVideoCell::kRowHeight);
    cell->setIconImageView(parts.picture);
    cell->setTitleLabel(parts.title);
    cell->setDurationLabel(parts.duration);
    cell->setCreateTimeLabel(parts.detail);
    return cell;
}

const ui::NibRegistration kCellFile(LKGameVideoCell::kNibName, buildCell);

} // namespace

void LKGameVideoCell::setVideoModel(std::shared_ptr<LKGameVideoModel> model)
{
    m_videoModel = std::move(model);
    // Every view is set on each call, even to empty text, so a reused cell never keeps an earlier
    // video's values.
    kit::WebImage::setImage(*m_iconImageView, m_videoModel ? m_videoModel->imgUrl().value_or("") : "", "banner_loading");
    m_createTimeLabel->setText(m_videoModel ? m_videoModel->createTime().value_or("") : "");
    // The optional duration is passed to LKVideoDurationText::format as it is.
    m_durationLabel->setText(m_videoModel ? LKVideoDurationText::format(m_videoModel->duration()) : "");
    m_titleLabel->setText(m_videoModel ? m_videoModel->title().value_or("") : "");
}
