#pragma once

#include "data/LKComicItemModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>

// One page of the reader's strip: an image view filling the row. Made from the interface
// file "LKDisplayCell". A cell that leaves the strip lets go of its page image, so that the
// decoded pages of a long chapter are not kept alive by the cells waiting for reuse.
class LKDisplayCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;

    void didMoveToSuperview() override;

    std::shared_ptr<ui::ImageView> iconImageView() const { return m_iconImageView.lock(); }
    void setIconImageView(std::weak_ptr<ui::ImageView> view) { m_iconImageView = std::move(view); }
    const std::shared_ptr<LKComicItemModel>& itemModel() const { return m_itemModel; }
    void setItemModel(std::shared_ptr<LKComicItemModel> model) { m_itemModel = std::move(model); }
    const std::optional<ui::IndexPath>& indexPath() const { return m_indexPath; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath) { m_indexPath = indexPath; }

private:
    std::weak_ptr<ui::ImageView> m_iconImageView;
    std::shared_ptr<LKComicItemModel> m_itemModel;
    std::optional<ui::IndexPath> m_indexPath;
};
