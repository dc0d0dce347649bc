#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// A row of a table: its content goes into contentView, which fills the cell. The table sets
// the cell's frame through setFrame (a subclass may adjust it) and its selection through
// setSelected; a reused cell hears prepareForReuse and keeps what awakeFromNib did.
class TableViewCell : public View {
public:
    TableViewCell();
    explicit TableViewCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    View& contentView() const { return *m_contentView; }
    const std::shared_ptr<View>& contentViewPtr() const { return m_contentView; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& insets);
    EdgeInsets layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const EdgeInsets& margins) { m_layoutMargins = margins; }

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    EdgeInsets m_layoutMargins{8, 8, 8, 8};
};

} // namespace ui
