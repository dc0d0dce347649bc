/*
 * A scrolling list of sections and rows. reloadStructure caches counts from the data source in
 * m_sections, with one height slot per row. The slots are filled lazily from the delegate when an
 * estimate is set, or all at once when it is not. layoutRows walks the sections top to bottom and
 * places header and footer views. It resolves heights only for rows near the visible bounds, sets
 * the content size, then recycles cells that left view before asking m_cells for the rows in view.
 * Row edits queue in m_pending and apply at once, or at the outermost endUpdates; remapRows then
 * moves heights, visible cells and the selection to their new index paths. Touches highlight the
 * pressed row and select it on release.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Event.h"
#include "platform/ui/ScopedFlag.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ui {

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), m_style(style)
{
    // Bouncing is always on, so even a short table can be dragged.
    setAlwaysBounceVertical(true);
    setBackgroundColor(Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Clearing m_loaded defers reloadStructure until the next layout or structural query.
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    m_delegate = delegate;
    std::shared_ptr<TableViewDelegate> strong = delegate.lock();
    // The same object is also installed as the scroll view's delegate, so scroll callbacks reach
    // it too.
    ScrollView::setDelegate(std::shared_ptr<ScrollViewDelegate>(strong));
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    // Clearing m_loaded also discards cached heights, which were resolved under the old default.
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(double height)
{
    m_estimatedRowHeight = height;
    m_loaded = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    // The old view leaves the hierarchy before it is replaced, so two headers never coexist.
    if (m_tableHeaderView) m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView) addSubview(m_tableHeaderView);
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_tableFooterView) m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView) addSubview(m_tableFooterView);
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    m_separatorStyle = style;
    // Separators only need a redraw, not a new layout.
    setNeedsDisplay();
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    setNeedsDisplay();
}

// ---- Cells

void TableView::registerNib(const std::string& nibName, const std::string& identifier)
{
    m_cells.registerNib(nibName, identifier);
}

void TableView::registerClass(const std::string& identifier, ReuseQueue<TableViewCell>::Factory factory)
{
    m_cells.registerClass(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier)
{
    return m_cells.dequeue(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&)
{
    // The index path is ignored; this behaves like the overload above.
    return m_cells.dequeue(identifier);
}

// ---- Structure and heights

void TableView::reloadStructure()
{
    // Marked loaded first, so a data source that queries the table from its callbacks gets the
    // partly built structure instead of re-entering here.
    m_loaded = true;
    for (auto& section : m_sections) {
        if (section.header) section.header->removeFromSuperview();
        if (section.footer) section.footer->removeFromSuperview();
    }
    m_sections.clear();
    auto source = m_dataSource.lock();
    if (!source) return;
    // Negative counts from the data source are treated as zero.
    int count = std::max(0, source->numberOfSectionsInTableView(*this));
    m_sections.resize(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        Section& section = m_sections[static_cast<std::size_t>(s)];
        section.rows = std::max(0, source->numberOfRowsInSection(*this, s));
        // An empty slot means not yet asked; heightOfRow falls back to the estimate or m_rowHeight
        // until it is filled.
        section.heights.assign(static_cast<std::size_t>(section.rows), std::nullopt);
    }
    // Without an estimate every height is asked up front.
    if (m_estimatedRowHeight <= 0) {
        for (int s = 0; s < count; ++s) {
            for (int r = 0; r < m_sections[static_cast<std::size_t>(s)].rows; ++r) resolveHeight(s, r);
        }
    }
}

void TableView::loadSupplementary(int s)
{
    Section& section = m_sections[static_cast<std::size_t>(s)];
    // Header and footer are asked for once per section for each structure load.
    if (section.supplementaryLoaded) return;
    section.supplementaryLoaded = true;
    auto delegate = m_delegate.lock();
    if (!delegate) return;
    section.header = delegate->viewForHeaderInSection(*this, s);
    // A delegate height wins; otherwise a section with a view gets m_sectionHeaderHeight and one
    // without gets 0.
    section.headerHeight =
        delegate->heightForHeaderInSection(*this, s).value_or(section.header ? m_sectionHeaderHeight : 0);
    section.footer = delegate->viewForFooterInSection(*this, s);
    section.footerHeight =
        delegate->heightForFooterInSection(*this, s).value_or(section.footer ? m_sectionFooterHeight : 0);
}

double TableView::heightOfRow(int s, int r) const
{
    const auto& h = m_sections[static_cast<std::size_t>(s)].heights[static_cast<std::size_t>(r)];
    if (h) return *h;
    // Example: with an estimate of 44, an unasked row counts as 44; with no estimate it counts as
    // m_rowHeight.
    return m_estimatedRowHeight > 0 ? m_estimatedRowHeight : m_rowHeight;
}

double TableView::resolveHeight(int s, int r)
{
    auto& h = m_sections[static_cast<std::size_t>(s)].heights[static_cast<std::size_t>(r)];
    if (!h) {
        auto delegate = m_delegate.lock();
        // With no delegate, or no answer, m_rowHeight is used; negative answers are stored as 0.
        std::optional<double> asked = delegate ? delegate->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt;
        // The callback may have reloaded the table; the slot is looked up again.
        if (s < static_cast<int>(m_sections.size()) && r < m_sections[static_cast<std::size_t>(s)].rows) {
            m_sections[static_cast<std::size_t>(s)].heights[static_cast<std::size_t>(r)] =
                std::max(0.0, asked.value_or(m_rowHeight));
        }
        // If the callback removed this slot, the answer is returned without being cached.
        if (s >= static_cast<int>(m_sections.size()) || r >= m_sections[static_cast<std::size_t>(s)].rows) {
            return asked.value_or(m_rowHeight);
        }
    }
    return *m_sections[static_cast<std::size_t>(s)].heights[static_cast<std::size_t>(r)];
}

bool TableView::isRowHeightKnown(const IndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= static_cast<int>(m_sections.size())) return false;
    const Section& section = m_sections[static_cast<std::size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= section.rows) return false;
    return section.heights[static_cast<std::size_t>(ip.row)].has_value();
}

double TableView::contentHeight() const
{
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        y += m_sections[s].headerHeight + m_sections[s].footerHeight;
        for (int r = 0; r < m_sections[s].rows; ++r) y += heightOfRow(static_cast<int>(s), r);
    }
    if (m_tableFooterView) y += m_tableFooterView->frame().height();
    return y;
}

// ---- Layout

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layoutRows();
}

void TableView::contentOffsetDidChange() { layoutRows(); }

void TableView::layoutRows()
{
    // Calls that arrive while a layout is running, for example through setContentSize moving the
    // offset, return at once.
    if (m_inLayout) return;
    ScopedFlag guard(m_inLayout);
    if (!m_loaded) reloadStructure();
    auto source = m_dataSource.lock();
    Rect visible = bounds();
    double width = visible.width();
    double y = 0;
    if (m_tableHeaderView) {
        m_tableHeaderView->setFrame({0, 0, width, m_tableHeaderView->frame().height()});
        y = m_tableHeaderView->frame().height();
    }
    // First find the rows in view (asking their heights), so that cells leaving the view are
    // free for reuse before cells for the rows coming in are asked for.
    std::vector<std::pair<IndexPath, Rect>> rows;
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        loadSupplementary(s);
        Section& section = m_sections[static_cast<std::size_t>(s)];
        if (section.header) {
            section.header->setFrame({0, y, width, section.headerHeight});
            if (section.header->superview() != this) addSubview(section.header);
        }
        y += section.headerHeight;
        for (int r = 0; r < section.rows; ++r) {
            double h = heightOfRow(s, r);
            // Rows are first tested with their estimated height and then re-tested after the real
            // height is known. Example: with the visible top at 100, a row at y 70 estimated at 44
            // overlaps, but once resolved to 20 it ends at 90 and gets no cell. Zero-height rows
            // never get a cell.
            if (y + h > visible.minY() && y < visible.maxY()) {
                h = resolveHeight(s, r);
                if (y + h > visible.minY() && y < visible.maxY() && h > 0) rows.push_back({{s, r}, {0, y, width, h}});
            }
            // y advances by the resolved height for rows in view and by the estimate elsewhere, so
            // rows below shift as heights become known.
            y += h;
        }
        if (section.footer) {
            section.footer->setFrame({0, y, width, section.footerHeight});
            if (section.footer->superview() != this) addSubview(section.footer);
        }
        y += section.footerHeight;
    }
    if (m_tableFooterView) {
        m_tableFooterView->setFrame({0, y, width, m_tableFooterView->frame().height()});
        y += m_tableFooterView->frame().height();
    }
    // Rows not yet seen count at their estimate, so the content size can change as scrolling
    // resolves them.
    setContentSize({width, y});

    std::set<IndexPath> shown;
    for (auto& row : rows) shown.insert(row.first);
    // Cells for rows that left view return to the queue before any new cell is asked for, so they
    // can be reused this pass.
    m_cells.recycleAllExcept(shown);
    if (!source) return;
    for (auto& [ip, rowRect] : rows) {
        // The data source is reached only through the closure handed to m_cells.show.
        auto cell = m_cells.show(*this, ip, rowRect, [&] { return source->cellForRowAtIndexPath(*this, ip); });
        if (!cell) continue;
        bool selected = m_selected && *m_selected == ip;
        // Shown cells are synced with m_selected without animation.
        if (cell->isSelected() != selected) cell->setSelected(selected, false);
        if (auto delegate = m_delegate.lock()) delegate->willDisplayCell(*this, *cell, ip);
    }
}

void TableView::reloadData()
{
    // Old index paths may not exist after the reload, so all cells, the selection and the press
    // are dropped.
    m_cells.recycleAll();
    m_selected.reset();
    m_pressed.reset();
    reloadStructure();
    layoutRows();
}

int TableView::numberOfSections()
{
    if (!m_loaded) reloadStructure();
    return static_cast<int>(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    if (!m_loaded) reloadStructure();
    if (section < 0 || section >= static_cast<int>(m_sections.size())) return 0;
    return m_sections[static_cast<std::size_t>(section)].rows;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    return m_cells.cellAt(indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const { return m_cells.cells(); }

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const { return m_cells.indexPaths(); }

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    return m_cells.indexPathOf(cell);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    if (!m_loaded) reloadStructure();
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        loadSupplementary(s);
        const Section& section = m_sections[static_cast<std::size_t>(s)];
        y += section.headerHeight;
        for (int r = 0; r < section.rows; ++r) {
            // Only the target row's height is resolved; rows above use cached or estimated
            // heights, so the returned y may move once they resolve.
            if (s == indexPath.section && r == indexPath.row) return {0, y, bounds().width(), resolveHeight(s, r)};
            y += heightOfRow(s, r);
        }
        y += section.footerHeight;
    }
    return {};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point)
{
    if (!m_loaded) reloadStructure();
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    // Points left or right of the bounds, or over header, footer or section padding, give no row.
    // Heights are not resolved here, so the hit test matches the current layout.
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    for (int s = 0; s < static_cast<int>(m_sections.size()); ++s) {
        const Section& section = m_sections[static_cast<std::size_t>(s)];
        y += section.headerHeight;
        for (int r = 0; r < section.rows; ++r) {
            double h = heightOfRow(s, r);
            if (point.y >= y && point.y < y + h) return IndexPath{s, r};
            y += h;
        }
        y += section.footerHeight;
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const
{
    if (section < 0 || section >= static_cast<int>(m_sections.size())) return nullptr;
    return m_sections[static_cast<std::size_t>(section)].header;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) const
{
    if (section < 0 || section >= static_cast<int>(m_sections.size())) return nullptr;
    return m_sections[static_cast<std::size_t>(section)].footer;
}

// ---- Selection and scrolling

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                     TableViewScrollPosition position)
{
    if (m_selected) {
        if (auto cell = cellForRowAtIndexPath(*m_selected)) cell->setSelected(false, animated);
    }
    m_selected = indexPath;
    if (!indexPath) return;
    if (auto cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selected && *m_selected == indexPath) m_selected.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    // numberOfRowsInSection gives 0 for a bad section, so the row check also rejects section
    // indices that are too high.
    if (indexPath.section < 0 || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    Rect row = rectForRowAtIndexPath(indexPath);
    // The content size is refreshed first so the clamp below accounts for the height just
    // resolved.
    setContentSize({bounds().width(), contentHeight()});
    Rect visible = bounds();
    double h = visible.height();
    double y = visible.y();
    switch (position) {
    case TableViewScrollPosition::Top: y = row.minY(); break;
    // Example: a row spanning 200 to 244 in a 600-high view gives 222 - 300 = -78, which the clamp
    // raises to the minimum offset.
    case TableViewScrollPosition::Middle: y = row.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: y = row.maxY() - h; break;
    // Scrolls only as far as needed to reveal a row that is partly out of view; a fully visible
    // row leaves the offset as it was.
    case TableViewScrollPosition::None:
        if (row.minY() < visible.minY()) {
            y = row.minY();
        } else if (row.maxY() > visible.maxY()) {
            y = row.maxY() - h;
        }
        break;
    }
    Point min = minimumContentOffset(), max = maximumContentOffset();
    y = std::clamp(y, min.y, max.y);
    setContentOffset({visible.x(), y}, animated);
}

// ---- Updates

void TableView::remapRows(const std::function<std::optional<IndexPath>(const IndexPath&)>& map,
                          const std::vector<IndexPath>& inserted)
{
    // The old sections are copied so their headers, footers and heights can be carried into the
    // new structure.
    auto oldSections = m_sections;
    auto oldVisible = m_cells.takeVisible();
    // Header and footer views stay with their sections.
    for (auto& section : m_sections) {
        section.header.reset();
        section.footer.reset();
    }
    m_sections.clear();
    reloadStructure();
    for (std::size_t s = 0; s < oldSections.size() && s < m_sections.size(); ++s) {
        m_sections[s].header = oldSections[s].header;
        m_sections[s].footer = oldSections[s].footer;
        m_sections[s].headerHeight = oldSections[s].headerHeight;
        m_sections[s].footerHeight = oldSections[s].footerHeight;
        m_sections[s].supplementaryLoaded = oldSections[s].supplementaryLoaded;
    }
    // Cached heights are carried over only when estimating; without an estimate, reloadStructure
    // has already asked for every height.
    if (m_estimatedRowHeight > 0) {
        for (std::size_t s = 0; s < oldSections.size(); ++s) {
            for (int r = 0; r < oldSections[s].rows; ++r) {
                auto h = oldSections[s].heights[static_cast<std::size_t>(r)];
                auto to = map({static_cast<int>(s), r});
                if (!h || !to || to->section >= static_cast<int>(m_sections.size())) continue;
                Section& target = m_sections[static_cast<std::size_t>(to->section)];
                if (to->row < target.rows) target.heights[static_cast<std::size_t>(to->row)] = h;
            }
        }
        // Inserted and reloaded slots are cleared, so a moved row's height landing there is not
        // reused and the delegate is asked again.
        for (auto& ip : inserted) {
            if (ip.section < static_cast<int>(m_sections.size()) &&
                ip.row < m_sections[static_cast<std::size_t>(ip.section)].rows) {
                m_sections[static_cast<std::size_t>(ip.section)].heights[static_cast<std::size_t>(ip.row)].reset();
            }
        }
    }
    m_cells.placeRemapped(oldVisible, map);
    // The selection follows its row and becomes empty if the row was deleted.
    if (m_selected) m_selected = map(*m_selected);
    m_pressed.reset();
}

void TableView::applyUpdates()
{
    if (m_pending.empty()) return;
    IndexPathUpdates batch = m_pending.take();
    // A reloaded row keeps its place but gets a fresh cell and height.
    std::vector<IndexPath> fresh = batch.inserted();
    // Reloaded rows are given as their post-update paths, so the fresh slots line up with the new
    // structure.
    for (auto& r : batch.reloaded()) fresh.push_back(batch.shifted(r));
    remapRows([&](const IndexPath& ip) { return batch.map(ip); }, fresh);
    // Laying out inside the animation block animates the frame changes of the remapped cells.
    View::animate(kUpdateAnimationDuration, [&] { layoutRows(); });
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    m_pending.addDeleted(indexPaths);
    // Outside a beginUpdates block, each edit applies immediately.
    if (m_updateDepth == 0) applyUpdates();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    m_pending.addInserted(indexPaths);
    if (m_updateDepth == 0) applyUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    m_pending.addReloaded(indexPaths);
    if (m_updateDepth == 0) applyUpdates();
}

void TableView::beginUpdates() { ++m_updateDepth; }

void TableView::endUpdates()
{
    // An unmatched endUpdates does not drive the depth negative.
    if (m_updateDepth > 0) --m_updateDepth;
    if (m_updateDepth == 0) applyUpdates();
}

void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    beginUpdates();
    if (updates) updates();
    endUpdates();
    // The completion is run through an empty animation of the same duration as the update.
    Animator::animate(kUpdateAnimationDuration, {}, std::move(completion));
}

// ---- Touches: a tap on a row selects it.

void TableView::touchesBegan(const TouchSet& touches, const Event&)
{
    // A touch that stops a scroll, or lands while decelerating, never selects.
    if (!m_allowsSelection || touches.empty() || isDecelerating() || touchStoppedMotion()) return;
    m_pressed = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!m_pressed) return;
    if (auto cell = cellForRowAtIndexPath(*m_pressed);
        cell && cell->selectionStyle() != TableViewCellSelectionStyle::None) {
        cell->setHighlighted(true, false);
    }
}

void TableView::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_pressed || touches.empty()) return;
    auto now = indexPathForRowAtPoint(touches.front()->locationInView(this));
    // Moving within the same row keeps the press; leaving it drops the press for good, even if the
    // finger returns.
    if (now == m_pressed) return;
    if (auto cell = cellForRowAtIndexPath(*m_pressed)) cell->setHighlighted(false, false);
    m_pressed.reset();
}

void TableView::touchesEnded(const TouchSet&, const Event&)
{
    if (!m_pressed) return;
    IndexPath ip = *m_pressed;
    m_pressed.reset();
    // Held so the table stays alive while delegate callbacks run.
    auto keep = weak_from_this().lock();
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(false, false);
    auto delegate = m_delegate.lock();
    // Tapping the already selected row sends no deselect, but didSelectRowAtIndexPath still fires.
    if (m_selected && *m_selected != ip) {
        IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (delegate) delegate->didDeselectRowAtIndexPath(*this, old);
    }
    m_selected = ip;
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setSelected(true, false);
    if (delegate) delegate->didSelectRowAtIndexPath(*this, ip);
}

void TableView::touchesCancelled(const TouchSet&, const Event&)
{
    if (!m_pressed) return;
    if (auto cell = cellForRowAtIndexPath(*m_pressed)) cell->setHighlighted(false, false);
    m_pressed.reset();
}

} // namespace ui
