#pragma once

#include "data/LKClassificationModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// One comic category of the home grid: its icon as a circle with its name below.
class LKClassificationCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kNibName = "LKClassificationCell";
    static constexpr const char* kReuseIdentifier = "classCell";
    static constexpr double kBorderWidth = 0.5;
    // The name's strip below the square icon.
    static constexpr double kTitleHeight = 30;

    using ui::CollectionViewCell::CollectionViewCell;

    void awakeFromNib() override;

    // Shows the category's icon and name; a null record shows the placeholder and no name.
    void setClassModel(std::shared_ptr<LKClassificationModel> model);
    const std::shared_ptr<LKClassificationModel>& classModel() const { return m_classModel; }

    const std::shared_ptr<ui::ImageView>& iconImage() const { return m_iconImage; }
    void setIconImage(std::shared_ptr<ui::ImageView> view) { m_iconImage = std::move(view); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

private:
    std::shared_ptr<ui::ImageView> m_iconImage;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LKClassificationModel> m_classModel;
};
