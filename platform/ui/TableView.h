#pragma once

#include "platform/ui/IndexPathUpdates.h"
#include "platform/ui/ReusableCellHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Automatic };

// A vertical list of rows in sections. Only the rows in view have cells; cells that scroll
// away wait for reuse. With an estimated row height, row heights are asked lazily as rows
// come into view (the content size uses the estimate for the others); without one every
// height is asked at reload. reloadData is synchronous: counts, heights of the rows in view
// and their cells are asked again before it returns.
class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultSectionHeaderHeight = 28;
    static constexpr double kUpdateAnimationDuration = 0.3;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double h) { m_sectionHeaderHeight = h; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double h) { m_sectionFooterHeight = h; }

    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);

    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& insets) { m_separatorInset = insets; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // ---- Cells.
    void registerNib(const std::string& nibName, const std::string& identifier);
    void registerClass(const std::string& identifier, ReuseQueue<TableViewCell>::Factory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    std::size_t reusableCellCount() const { return m_cells.waitingCount(); }

    // ---- Data.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    // The cell of a row in view, else null.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::shared_ptr<View> headerViewForSection(int section) const;
    std::shared_ptr<View> footerViewForSection(int section) const;
    // True once the row's height was asked of the delegate (lazy heights).
    bool isRowHeightKnown(const IndexPath& indexPath) const;

    // ---- Selection and scrolling.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // ---- Updates (the data source changes first).
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    // The completion runs from the clock when the update animation is over, finished or not.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void contentOffsetDidChange() override;

private:
    struct Section {
        int rows = 0;
        std::vector<std::optional<double>> heights;
        double headerHeight = 0;
        double footerHeight = 0;
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        bool supplementaryLoaded = false;
    };

    void reloadStructure();
    void loadSupplementary(int section);
    double heightOfRow(int section, int row) const;
    double resolveHeight(int section, int row);
    void layoutRows();
    double contentHeight() const;
    void remapRows(const std::function<std::optional<IndexPath>(const IndexPath&)>& map,
                   const std::vector<IndexPath>& inserted);
    void applyUpdates();

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = kDefaultRowHeight;
    double m_estimatedRowHeight = 0;
    double m_sectionHeaderHeight = kDefaultSectionHeaderHeight;
    double m_sectionFooterHeight = kDefaultSectionHeaderHeight;
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    TableViewSeparatorStyle m_separatorStyle = TableViewSeparatorStyle::SingleLine;
    Color m_separatorColor = Color::white(0.78);
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    bool m_allowsSelection = true;

    // A cell scrolled away mid-press must not come back highlighted.
    ReusableCellHost<TableViewCell> m_cells{[](TableViewCell& cell) { cell.setHighlighted(false, false); }};
    std::vector<Section> m_sections;
    bool m_loaded = false;
    bool m_inLayout = false;
    int m_updateDepth = 0;
    // Changes collected between beginUpdates and endUpdates.
    IndexPathUpdates m_pending;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_pressed;
};

} // namespace ui
