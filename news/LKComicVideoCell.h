#pragma once

#include "news/LKComicVideoModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// One anime series in the series grid: its cover, name, episode count ("共%@部") and update note,
// on a tile with rounded corners and a thin light border. Made from the interface file
// "LKComicVideoCell".
class LKComicVideoCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "LKComicVideoCell";
    static constexpr double kCornerRadius = 10;
    static constexpr double kBorderWidth = 0.5;

    using ui::CollectionViewCell::CollectionViewCell;

    void awakeFromNib() override;

    // Shows the series; a null record (an item the grid no longer holds) shows an empty tile.
    void setComicVideoModel(std::shared_ptr<LKComicVideoModel> model);
    const std::shared_ptr<LKComicVideoModel>& comicVideoModel() const { return m_comicVideoModel; }

    const std::shared_ptr<ui::ImageView>& pictureImage() const { return m_pictureImage; }
    void setPictureImage(std::shared_ptr<ui::ImageView> view) { m_pictureImage = std::move(view); }
    const std::shared_ptr<ui::Label>& nameLabel() const { return m_nameLabel; }
    void setNameLabel(std::shared_ptr<ui::Label> label) { m_nameLabel = std::move(label); }
    const std::shared_ptr<ui::Label>& totalLabel() const { return m_totalLabel; }
    void setTotalLabel(std::shared_ptr<ui::Label> label) { m_totalLabel = std::move(label); }
    const std::shared_ptr<ui::Label>& updateLabel() const { return m_updateLabel; }
    void setUpdateLabel(std::shared_ptr<ui::Label> label) { m_updateLabel = std::move(label); }

private:
    std::shared_ptr<ui::ImageView> m_pictureImage;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Label> m_totalLabel;
    std::shared_ptr<ui::Label> m_updateLabel;
    std::shared_ptr<LKComicVideoModel> m_comicVideoModel;
};
