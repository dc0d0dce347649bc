#pragma once

#include "data/LKChapterModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One chapter of the detail screen's list, standing as a rounded tile with a margin around it.
// Made from the interface file "LKListCell".
class LKListCell : public ui::TableViewCell {
public:
    static constexpr double kCornerRadius = 10;
    static constexpr double kHorizontalInset = 10;
    static constexpr double kVerticalInset = 5;

    using ui::TableViewCell::TableViewCell;

    void awakeFromNib() override;
    // Every frame the table gives is inset before it is used, so rows stand apart as tiles.
    void setFrame(const ui::Rect& frame) override;

    // Stores the chapter and shows its title; a null chapter empties the cell.
    void setChapaterMoel(std::shared_ptr<LKChapterModel> chapter);
    const std::shared_ptr<LKChapterModel>& chapaterMoel() const { return m_chapaterMoel; }

    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    void setTitleLabel(std::weak_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

private:
    std::weak_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LKChapterModel> m_chapaterMoel;
};
