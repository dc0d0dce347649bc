/*
 * Sets up a cell with a transparent content view that tracks the cell's bounds on layout, plus
 * selected and highlighted flags that request a redraw only when they change.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame), m_contentView(std::make_shared<View>(Rect{{0, 0}, frame.size}))
{
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void CollectionViewCell::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    setNeedsDisplay();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void CollectionViewCell::layoutSubviews()
{
    CollectionReusableView::layoutSubviews();
    // The origin is zero because the content view's frame is in the cell's own coordinates.
    m_contentView->setFrame({0, 0, bounds().width(), bounds().height()});
}

} // namespace ui
