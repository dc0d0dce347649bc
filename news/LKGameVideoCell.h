#pragma once

#include "news/LKGameVideoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One game video in the ranking and in the game player's related list: its picture, title,
// length and creation time. Made from the interface file "LKGameVideoCell".
class LKGameVideoCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "LKGameVideoCell";
    static constexpr double kRowHeight = 120;

    using ui::TableViewCell::TableViewCell;

    // Shows the video; a null record (a row the list no longer holds) shows an empty row.
    void setVideoModel(std::shared_ptr<LKGameVideoModel> model);
    const std::shared_ptr<LKGameVideoModel>& videoModel() const { return m_videoModel; }

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return m_iconImageView; }
    void setIconImageView(std::shared_ptr<ui::ImageView> view) { m_iconImageView = std::move(view); }
    const std::shared_ptr<ui::Label>& createTimeLabel() const { return m_createTimeLabel; }
    void setCreateTimeLabel(std::shared_ptr<ui::Label> label) { m_createTimeLabel = std::move(label); }
    const std::shared_ptr<ui::Label>& durationLabel() const { return m_durationLabel; }
    void setDurationLabel(std::shared_ptr<ui::Label> label) { m_durationLabel = std::move(label); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

private:
    std::shared_ptr<ui::ImageView> m_iconImageView;
    std::shared_ptr<ui::Label> m_createTimeLabel;
    std::shared_ptr<ui::Label> m_durationLabel;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<LKGameVideoModel> m_videoModel;
};
