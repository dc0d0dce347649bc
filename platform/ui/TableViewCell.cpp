/*
 * Builds a table row whose content view starts at the cell's 320 by 44 frame and is re-fitted to
 * the cell's bounds on each layout; the selection, highlight, style and inset setters store the
 * value and ask for a redraw.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

TableViewCell::TableViewCell() : TableViewCell(std::string{}) {}

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(std::make_shared<View>(Rect{0, 0, 320, 44}))
{
    setBackgroundColor(Color::white());
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void TableViewCell::setSelected(bool selected, bool)
{
    // Repeating the current state returns early, so no redraw is asked; the animated flag has no
    // effect here.
    if (selected == m_selected) return;
    m_selected = selected;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    setNeedsDisplay();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& insets)
{
    m_separatorInset = insets;
    setNeedsDisplay();
}

void TableViewCell::layoutSubviews()
{
    View::layoutSubviews();
    // The bounds origin is cancelled out, so bounds {5, 3, 320, 60} give the content view the
    // frame {0, 0, 320, 60}.
    m_contentView->setFrame(bounds().offsetBy(-bounds().x(), -bounds().y()));
}

} // namespace ui
