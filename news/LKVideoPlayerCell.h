#pragma once

#include "news/LKComicVideoPlayerModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One episode in the anime player's list: its picture, title and length. Made from the
// interface file "LKVideoPlayerCell".
class LKVideoPlayerCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "LKVideoPlayerCell";
    static constexpr double kRowHeight = 100;

    using ui::TableViewCell::TableViewCell;

    // Shows the episode; a null record (a row the list no longer holds) shows an empty row.
    void setModel(std::shared_ptr<LKComicVideoPlayerModel> model);
    const std::shared_ptr<LKComicVideoPlayerModel>& model() const { return m_model; }

    const std::shared_ptr<ui::ImageView>& iconImage() const { return m_iconImage; }
    void setIconImage(std::shared_ptr<ui::ImageView> view) { m_iconImage = std::move(view); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }
    const std::shared_ptr<ui::Label>& durationLabel() const { return m_durationLabel; }
    void setDurationLabel(std::shared_ptr<ui::Label> label) { m_durationLabel = std::move(label); }

private:
    std::shared_ptr<ui::ImageView> m_iconImage;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_durationLabel;
    std::shared_ptr<LKComicVideoPlayerModel> m_model;
};
