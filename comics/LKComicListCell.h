#pragma once

#include "data/LKComicModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One comic of the paged comic list: its cover on the left and, beside it, the name, the
// popularity, the category and the status. Made from the interface file "LKComicListCell".
class LKComicListCell : public ui::TableViewCell {
public:
    static constexpr double kCoverCornerRadius = 10;

    using ui::TableViewCell::TableViewCell;

    void awakeFromNib() override;

    // Stores the record and shows it; a null record empties the cell.
    void setComicModel(std::shared_ptr<LKComicModel> comicModel);
    const std::shared_ptr<LKComicModel>& comicModel() const { return m_comicModel; }

    // ---- Outlets, connected by the interface file.
    std::shared_ptr<ui::ImageView> iconImageView() const { return m_iconImageView.lock(); }
    void setIconImageView(std::weak_ptr<ui::ImageView> view) { m_iconImageView = std::move(view); }
    std::shared_ptr<ui::Label> comicNameLabel() const { return m_comicNameLabel.lock(); }
    void setComicNameLabel(std::weak_ptr<ui::Label> label) { m_comicNameLabel = std::move(label); }
    std::shared_ptr<ui::Label> comicPopularLabel() const { return m_comicPopularLabel.lock(); }
    void setComicPopularLabel(std::weak_ptr<ui::Label> label) { m_comicPopularLabel = std::move(label); }
    std::shared_ptr<ui::Label> comicCategory() const { return m_comicCategory.lock(); }
    void setComicCategory(std::weak_ptr<ui::Label> label) { m_comicCategory = std::move(label); }
    std::shared_ptr<ui::Label> comicState() const { return m_comicState.lock(); }
    void setComicState(std::weak_ptr<ui::Label> label) { m_comicState = std::move(label); }

private:
    std::weak_ptr<ui::ImageView> m_iconImageView;
    std::weak_ptr<ui::Label> m_comicNameLabel;
    std::weak_ptr<ui::Label> m_comicPopularLabel;
    std::weak_ptr<ui::Label> m_comicCategory;
    std::weak_ptr<ui::Label> m_comicState;
    std::shared_ptr<LKComicModel> m_comicModel;
};
