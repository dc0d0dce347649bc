#pragma once

#include "platform/ui/CollectionReusableView.h"

namespace ui {

// An item of a collection view; content goes into contentView, which fills the cell.
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell() : CollectionViewCell(Rect{}) {}
    explicit CollectionViewCell(const Rect& frame);

    View& contentView() const { return *m_contentView; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    void layoutSubviews() override;

private:
    std::shared_ptr<View> m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
