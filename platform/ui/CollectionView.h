/*
 * Declares the collection view's collaborators. The flow layout supplies frames, m_cells keeps the
 * visible cells by index path, and one reuse queue per kind holds header and footer views.
 * m_counts caches the data source's counts and m_pending gathers queued updates. Data source and
 * delegate are held weakly, so the caller must keep them alive. Most queries that need frames or
 * counts are non-const because they may load counts or run a layout pass first.
 */
#pragma once

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPathUpdates.h"
#include "platform/ui/ReusableCellHost.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// A scrolling grid laid out by a flow layout. Items and section headers and footers in view
// have views; those that scroll away wait for reuse under their identifiers. reloadData is
// synchronous. A tap on an item selects it.
class CollectionView : public ScrollView {
public:
    // Kind strings key m_supplementaryReuse and the first half of a visible header/footer key, and
    // are passed to the data source when it is asked for such a view.
    static constexpr const char* kElementKindSectionHeader = "SectionHeader";
    static constexpr const char* kElementKindSectionFooter = "SectionFooter";
    // Length of the slide after updates and the delay before a batch's completion runs.
    static constexpr double kUpdateAnimationDuration = 0.3;

    explicit CollectionView(const Rect& frame = {},
                            std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>());
    ~CollectionView() override;

    // Never null; the constructor substitutes a default layout.
    CollectionViewFlowLayout& collectionViewLayout() const { return *m_layout; }
    // Setting either source or delegate clears the count cache and schedules a layout.
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // ---- Reuse.
    void registerNib(const std::string& nibName, const std::string& identifier);
    void registerClass(const std::string& identifier, ReuseQueue<CollectionViewCell>::Factory factory);
    void registerNibForSupplementaryView(const std::string& nibName, const std::string& kind,
                                         const std::string& identifier);
    void registerClassForSupplementaryView(const std::string& kind, const std::string& identifier,
                                           ReuseQueue<CollectionReusableView>::Factory factory);
    // The index path is not used to choose the view.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& indexPath);

    // ---- Data.
    void reloadData();
    // Loads counts from the data source on first use after they were invalidated.
    int numberOfSections();
    int numberOfItemsInSection(int section);
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    // Lays out first if the counts are stale.
    Rect frameForItemAtIndexPath(const IndexPath& indexPath);
    // The header or footer view of a section in view, else null.
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, int section) const;

    // ---- Selection.
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // Replaces any previous selection with this one item.
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    // ---- Updates (the data source changes first).
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void insertItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    // Each call applies at once unless made inside performBatchUpdates.
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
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
    using SupplementaryKey = std::pair<std::string, int>;

    // Refetches every section's count and marks the cache loaded.
    void reloadCounts();
    // The single pass that fetches frames, recycles views that left and shows views entering the
    // bounds.
    void layoutItems();
    void recycleSupplementary(const SupplementaryKey& key);
    void showSupplementary(const std::string& kind, int section, const Rect& frame);
    void applyUpdates();

    // Shared with the caller when one was passed to the constructor.
    std::shared_ptr<CollectionViewFlowLayout> m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    bool m_allowsSelection = true;
    // A cell scrolled away mid-press must not come back highlighted.
    ReusableCellHost<CollectionViewCell> m_cells{[](CollectionViewCell& cell) { cell.setHighlighted(false); }};
    // One reuse queue per supplementary kind, created on first registration.
    std::map<std::string, ReuseQueue<CollectionReusableView>> m_supplementaryReuse;
    // Item count per section, clamped at zero; valid only while m_loaded is true.
    std::vector<int> m_counts;
    bool m_loaded = false;
    // Set for the duration of layoutItems to stop nested passes.
    bool m_inLayout = false;
    // How many performBatchUpdates calls are open; updates apply immediately only at zero.
    int m_updateDepth = 0;
    IndexPathUpdates m_pending;
    // Header/footer views in view, keyed by kind and section.
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> m_visibleSupplementary;
    std::vector<IndexPath> m_selected;
    // The item under a touch still in progress, if it has not left that item.
    std::optional<IndexPath> m_pressed;
};

} // namespace ui
