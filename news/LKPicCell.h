#pragma once

#include "news/LKComicPicModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

#include <memory>

// One wallpaper tile of the wallpaper grid: the picture filling the cell, with the loading
// picture "mpic_loading" until it arrives. The grid registers the interface file "LKPicCell"
// under the reuse identifier "cell".
class LKPicCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "LKPicCell";
    static constexpr const char* kPlaceholder = "mpic_loading";

    using ui::CollectionViewCell::CollectionViewCell;

    // Keeps the record and loads its picture. A null record (a tile handed out for an item
    // the list no longer holds) shows the loading picture.
    void setPicModel(std::shared_ptr<LKComicPicModel> model);
    const std::shared_ptr<LKComicPicModel>& picModel() const { return m_picModel; }

    std::shared_ptr<ui::ImageView> picImage() const { return m_picImage.lock(); }
    void setPicImage(std::weak_ptr<ui::ImageView> view) { m_picImage = std::move(view); }

private:
    std::weak_ptr<ui::ImageView> m_picImage;
    std::shared_ptr<LKComicPicModel> m_picModel;
};
