/*
 * Caches per-section item counts from the data source lazily, guarded by m_loaded. On each layout
 * pass layoutItems asks the flow layout for frames and sets the content size. It then recycles the
 * cells and header/footer views that left the bounds before asking the data source for the ones
 * entering. Insert, delete and reload calls queue into m_pending and are applied together once no
 * batch is open: visible cells and selection are remapped to their new index paths, then items
 * slide into place. Touches track a single pressed item, highlight its cell and select it on
 * release, notifying the delegate.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/Event.h"
#include "platform/ui/ScopedFlag.h"

#include <algorithm>
#include <set>

namespace ui {

// A null layout argument is replaced with a fresh flow layout, so m_layout is never null.
CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), m_layout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
    setBackgroundColor(Color::black());
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    // Clearing m_loaded makes the next layout pass or count query re-ask the new source.
    m_loaded = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    m_delegate = delegate;
    std::shared_ptr<CollectionViewDelegate> strong = delegate.lock();
    // The scroll view base receives the same delegate object; an already expired weak pointer
    // hands it null.
    ScrollView::setDelegate(std::shared_ptr<ScrollViewDelegate>(strong));
    m_loaded = false;
    setNeedsLayout();
}

// ---- Reuse

void CollectionView::registerNib(const std::string& nibName, const std::string& identifier)
{
    m_cells.registerNib(nibName, identifier);
}

void CollectionView::registerClass(const std::string& identifier, ReuseQueue<CollectionViewCell>::Factory factory)
{
    m_cells.registerClass(identifier, std::move(factory));
}

void CollectionView::registerNibForSupplementaryView(const std::string& nibName, const std::string& kind,
                                                     const std::string& identifier)
{
    // operator[] creates the queue for a kind on its first registration.
    m_supplementaryReuse[kind].registerNib(nibName, identifier);
}

void CollectionView::registerClassForSupplementaryView(const std::string& kind, const std::string& identifier,
                                                       ReuseQueue<CollectionReusableView>::Factory factory)
{
    m_supplementaryReuse[kind].registerClass(identifier, std::move(factory));
}

// The index path is not used; only the identifier picks the queue.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, const IndexPath&)
{
    return m_cells.dequeue(identifier);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath&)
{
    auto it = m_supplementaryReuse.find(kind);
    // A kind never registered has no queue and yields null.
    if (it == m_supplementaryReuse.end()) return nullptr;
    auto view = it->second.dequeue(identifier);
    // A reused view starts fully opaque whatever alpha it was left with.
    if (view) view->setAlpha(1);
    return view;
}

void CollectionView::recycleSupplementary(const SupplementaryKey& key)
{
    auto it = m_visibleSupplementary.find(key);
    // No-op for a key that is not currently shown.
    if (it == m_visibleSupplementary.end()) return;
    auto view = it->second;
    m_visibleSupplementary.erase(it);
    view->removeFromSuperview();
    m_supplementaryReuse[key.first].enqueue(view);
}

// ---- Data

void CollectionView::reloadCounts()
{
    // Marked loaded even with no data source, so counts stay empty (zero sections) rather than
    // being re-fetched on every query.
    m_loaded = true;
    m_counts.clear();
    auto source = m_dataSource.lock();
    if (!source) return;
    // Negative answers from the source clamp to zero, e.g. -1 sections means none.
    int sections = std::max(0, source->numberOfSectionsInCollectionView(*this));
    for (int s = 0; s < sections; ++s) m_counts.push_back(std::max(0, source->numberOfItemsInSection(*this, s)));
}

int CollectionView::numberOfSections()
{
    if (!m_loaded) reloadCounts();
    return static_cast<int>(m_counts.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    if (!m_loaded) reloadCounts();
    // An out-of-range section reports zero items instead of failing.
    if (section < 0 || section >= static_cast<int>(m_counts.size())) return 0;
    return m_counts[static_cast<std::size_t>(section)];
}

void CollectionView::reloadData()
{
    m_cells.recycleAll();
    std::vector<SupplementaryKey> supplementary;
    // Keys are copied first because recycleSupplementary erases from m_visibleSupplementary, which
    // would break iteration over the map itself.
    for (auto& [key, view] : m_visibleSupplementary) supplementary.push_back(key);
    for (auto& key : supplementary) recycleSupplementary(key);
    // Selection and press are dropped because the old index paths need not name the same items
    // after a reload.
    m_selected.clear();
    m_pressed.reset();
    reloadCounts();
    layoutItems();
}

// ---- Layout

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layoutItems();
}

// Scrolling re-runs layout so items entering the bounds get views and leaving ones are recycled.
void CollectionView::contentOffsetDidChange() { layoutItems(); }

void CollectionView::layoutItems()
{
    // Any nested call that reaches layoutItems while this pass runs, for instance through
    // setContentSize, returns at once.
    if (m_inLayout) return;
    ScopedFlag guard(m_inLayout);
    if (!m_loaded) reloadCounts();
    m_layout->prepare(*this);
    setContentSize(m_layout->contentSize());
    // Items and headers/footers are chosen by intersecting their layout frames with this
    // rectangle.
    Rect visible = bounds();
    auto source = m_dataSource.lock();

    std::vector<std::pair<IndexPath, Rect>> items;
    std::vector<std::pair<SupplementaryKey, Rect>> supplementary;
    const auto& sections = m_layout->sections();
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const auto& section = sections[static_cast<std::size_t>(s)];
        // A zero-height header is treated as absent.
        if (section.header.height() > 0 && section.header.intersects(visible)) {
            supplementary.push_back({{kElementKindSectionHeader, s}, section.header});
        }
        for (int i = 0; i < static_cast<int>(section.items.size()); ++i) {
            if (section.items[static_cast<std::size_t>(i)].intersects(visible)) {
                items.push_back({{s, i}, section.items[static_cast<std::size_t>(i)]});
            }
        }
        if (section.footer.height() > 0 && section.footer.intersects(visible)) {
            supplementary.push_back({{kElementKindSectionFooter, s}, section.footer});
        }
    }
    // Views leaving the view are free for reuse before new ones are asked for.
    std::set<IndexPath> shown;
    for (auto& item : items) shown.insert(item.first);
    // Cells not in `shown` go back to their queues first, so the cells requested below can reuse
    // them.
    m_cells.recycleAllExcept(shown);
    std::set<SupplementaryKey> shownSupplementary;
    for (auto& s : supplementary) shownSupplementary.insert(s.first);
    std::vector<SupplementaryKey> goneSupplementary;
    for (auto& [key, view] : m_visibleSupplementary) {
        if (!shownSupplementary.count(key)) goneSupplementary.push_back(key);
    }
    for (auto& key : goneSupplementary) recycleSupplementary(key);
    // Without a data source, views that left are still recycled but nothing new is created.
    if (!source) return;

    for (auto& [key, frame] : supplementary) showSupplementary(key.first, key.second, frame);
    for (auto& [ip, frame] : items) {
        // The lambda asks the data source for a cell at this index path; a null cell is skipped.
        auto cell = m_cells.show(*this, ip, frame, [&] { return source->cellForItemAtIndexPath(*this, ip); });
        if (!cell) continue;
        // Selection is reapplied every pass because a reused cell may carry the state of the item
        // it last showed.
        bool selected = std::find(m_selected.begin(), m_selected.end(), ip) != m_selected.end();
        cell->setSelected(selected);
    }
}

void CollectionView::showSupplementary(const std::string& kind, int section, const Rect& frame)
{
    SupplementaryKey key{kind, section};
    auto it = m_visibleSupplementary.find(key);
    // A view already shown for this kind and section is only moved.
    if (it != m_visibleSupplementary.end()) {
        it->second->setFrame(frame);
        return;
    }
    auto source = m_dataSource.lock();
    // The data source receives the section with item 0 as the index path.
    auto view = source ? source->viewForSupplementaryElementOfKind(*this, kind, {section, 0}) : nullptr;
    if (!view) return;
    m_visibleSupplementary[key] = view;
    if (view->superview() != this) addSubview(view);
    // The frame is set outside any running animation, so a newly shown view appears in place
    // rather than animating from its previous frame.
    Animator::performWithoutAnimation([&] { view->setFrame(frame); });
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    return m_cells.cellAt(indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const { return m_cells.cells(); }

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const { return m_cells.indexPaths(); }

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point)
{
    // Runs a layout first if counts are stale, so the layout's frames match the data.
    if (!m_loaded) layoutItems();
    const auto& sections = m_layout->sections();
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const auto& items = sections[static_cast<std::size_t>(s)].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            // Scans every item frame, not only visible ones, and returns the first that contains
            // the point.
            if (items[static_cast<std::size_t>(i)].contains(point)) return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const
{
    return m_cells.indexPathOf(cell);
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath)
{
    if (!m_loaded) layoutItems();
    return m_layout->frameForItem(indexPath);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind, int section) const
{
    auto it = m_visibleSupplementary.find({kind, section});
    return it == m_visibleSupplementary.end() ? nullptr : it->second;
}

// ---- Selection

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const { return m_selected; }

// Single selection: every previously selected cell is cleared and the list is replaced. The
// animated flag is not used.
void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    for (auto& old : m_selected) {
        if (auto cell = cellForItemAtIndexPath(old)) cell->setSelected(false);
    }
    m_selected = {indexPath};
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    // std::erase removes every equal entry.
    std::erase(m_selected, indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
}

// ---- Updates

void CollectionView::applyUpdates()
{
    if (m_pending.empty()) return;
    IndexPathUpdates batch = m_pending.take();
    // Visible cells move to the index paths the batch maps them to; a cell whose item was deleted
    // gets nullopt from map.
    m_cells.placeRemapped(m_cells.takeVisible(), [&](const IndexPath& ip) { return batch.map(ip); });
    std::vector<IndexPath> selected;
    for (auto& ip : m_selected) {
        // Selected items that were deleted are dropped; the rest follow their items, e.g. after
        // deleting item 0 a selected item 2 becomes item 1.
        if (auto to = batch.map(ip)) selected.push_back(*to);
    }
    m_selected = selected;
    m_pressed.reset();
    reloadCounts();
    // The remaining items slide to their new places.
    View::animate(kUpdateAnimationDuration, [&] { layoutItems(); });
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths)
{
    m_pending.addDeleted(indexPaths);
    // Outside performBatchUpdates each call applies at once.
    if (m_updateDepth == 0) applyUpdates();
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths)
{
    m_pending.addInserted(indexPaths);
    if (m_updateDepth == 0) applyUpdates();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths)
{
    m_pending.addReloaded(indexPaths);
    if (m_updateDepth == 0) applyUpdates();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    // Insert, delete and reload calls made inside `updates` see a non-zero depth and only queue;
    // they are applied together by the applyUpdates call below.
    ++m_updateDepth;
    if (updates) updates();
    --m_updateDepth;
    applyUpdates();
    // An animation with no changes, used only to run the completion after the update duration.
    Animator::animate(kUpdateAnimationDuration, {}, std::move(completion));
}

// ---- Touches: a tap on an item selects it.

void CollectionView::touchesBegan(const TouchSet& touches, const Event&)
{
    // A touch that lands while scrolling is decelerating, or that stopped a scroll, never selects.
    // Only the first touch of the set is used.
    if (!m_allowsSelection || touches.empty() || isDecelerating() || touchStoppedMotion()) return;
    m_pressed = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (m_pressed) {
        if (auto cell = cellForItemAtIndexPath(*m_pressed)) cell->setHighlighted(true);
    }
}

void CollectionView::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_pressed || touches.empty()) return;
    // Moving within the same item keeps the press.
    if (indexPathForItemAtPoint(touches.front()->locationInView(this)) == m_pressed) return;
    if (auto cell = cellForItemAtIndexPath(*m_pressed)) cell->setHighlighted(false);
    // Once the touch leaves the item the press is gone for good; coming back does not re-highlight
    // it.
    m_pressed.reset();
}

void CollectionView::touchesEnded(const TouchSet&, const Event&)
{
    if (!m_pressed) return;
    IndexPath ip = *m_pressed;
    m_pressed.reset();
    // Keeps this view alive to the end of the call in case a delegate callback drops the last
    // other owner.
    auto keep = weak_from_this().lock();
    if (auto cell = cellForItemAtIndexPath(ip)) cell->setHighlighted(false);
    auto delegate = m_delegate.lock();
    // A copy, because deselectItemAtIndexPath edits m_selected while the loop runs.
    auto previous = m_selected;
    for (auto& old : previous) {
        // Tapping an already selected item neither deselects it nor reports a deselection.
        if (old == ip) continue;
        deselectItemAtIndexPath(old, false);
        if (delegate) delegate->didDeselectItemAtIndexPath(*this, old);
    }
    selectItemAtIndexPath(ip, false);
    if (delegate) delegate->didSelectItemAtIndexPath(*this, ip);
}

void CollectionView::touchesCancelled(const TouchSet&, const Event&)
{
    // A cancelled touch clears the highlight without selecting.
    if (!m_pressed) return;
    if (auto cell = cellForItemAtIndexPath(*m_pressed)) cell->setHighlighted(false);
    m_pressed.reset();
}

} // namespace ui
