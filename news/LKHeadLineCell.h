#pragma once

#include "news/LKHeadLineModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// One headline row: the cover on the left, the title beside it, and the type, the source and
// the view count along the bottom. Laid out by the interface file "LKHeadLineCell".
class LKHeadLineCell : public ui::TableViewCell {
public:
    static constexpr const char* kNibName = "LKHeadLineCell";
    static constexpr const char* kPlaceholder = "banner_loading";

    using ui::TableViewCell::TableViewCell;

    // Shows the record; every text is set on each fill, so a reused row keeps nothing of its
    // earlier record. A null record shows the placeholder and no texts.
    void setHeadLineModel(std::shared_ptr<LKHeadLineModel> model);
    const std::shared_ptr<LKHeadLineModel>& headLineModel() const { return m_headLineModel; }
    // "浏览:1234次".
    static std::string popularityText(const std::string& popularity);

    std::shared_ptr<ui::ImageView> coverImage() const { return m_coverImage.lock(); }
    void setCoverImage(std::weak_ptr<ui::ImageView> view) { m_coverImage = std::move(view); }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    void setTitleLabel(std::weak_ptr<ui::Label> label) { m_titleLabel = std::move(label); }
    std::shared_ptr<ui::Label> newstypeLabel() const { return m_newstypeLabel.lock(); }
    void setNewstypeLabel(std::weak_ptr<ui::Label> label) { m_newstypeLabel = std::move(label); }
    std::shared_ptr<ui::Label> newsauthorLabel() const { return m_newsauthorLabel.lock(); }
    void setNewsauthorLabel(std::weak_ptr<ui::Label> label) { m_newsauthorLabel = std::move(label); }
    std::shared_ptr<ui::Label> popularityLabel() const { return m_popularityLabel.lock(); }
    void setPopularityLabel(std::weak_ptr<ui::Label> label) { m_popularityLabel = std::move(label); }

private:
    std::weak_ptr<ui::ImageView> m_coverImage;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::Label> m_newstypeLabel;
    std::weak_ptr<ui::Label> m_newsauthorLabel;
    std::weak_ptr<ui::Label> m_popularityLabel;
    std::shared_ptr<LKHeadLineModel> m_headLineModel;
};
