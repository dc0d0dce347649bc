#pragma once

#include "data/LKComicModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// One comic in a grid: its cover on a rounded tile and its name in white over a dark gradient.
// The home grid and the bookshelf grids register the interface file "LKNomalCell" under the
// reuse identifier "nomalCell" and read the record back with comicModel() on a tap or press.
class LKNomalCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "LKNomalCell";
    static constexpr const char* kReuseIdentifier = "nomalCell";
    static constexpr double kCornerRadius = 10;
    static constexpr double kBorderWidth = 0.5;

    using ui::CollectionViewCell::CollectionViewCell;

    void awakeFromNib() override;

    // Shows the record's cover and name. A null record (a cell handed out for an item that no
    // longer exists) shows the placeholder and no name.
    void setComicModel(std::shared_ptr<LKComicModel> model);
    const std::shared_ptr<LKComicModel>& comicModel() const { return m_comicModel; }

    const std::shared_ptr<ui::ImageView>& iconImage() const { return m_iconImage; }
    void setIconImage(std::shared_ptr<ui::ImageView> view) { m_iconImage = std::move(view); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

private:
    void addTitleGradient();

    std::shared_ptr<ui::ImageView> m_iconImage;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LKComicModel> m_comicModel;
};
