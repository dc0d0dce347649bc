#pragma once

#include "data/LKComicModel.h"
#include "frame/LKViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LKComicStore;

// What a bookshelf grid shows.
enum LKCollectionType : std::int64_t {
    LKCollectionTypeFavourite = 0,
    LKCollectionTypeHistory = 1,
};

// A grid of the user's own comics: the favourites in storage order, or the reading history
// with the comic read last first. A tap opens the comic's detail screen; a long press offers
// to remove the comic, and in the history also to clear the whole history. The grid shows a
// snapshot of its store, taken when the view loads and whenever the bookshelf asks.
class LKCollectionController : public LKViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kNibName = "LKCollectionController";
    static constexpr const char* kCellNibName = "LKNomalCell";
    static constexpr const char* kCellIdentifier = "nomalCell";
    static constexpr double kLongPressDuration = 0.5;
    static constexpr double kGridInset = 5;
    static constexpr double kLineSpacing = 10;
    static constexpr double kItemSpacing = 5;
    // Both outer insets and both gaps of a row of three: the covers share what is left.
    static constexpr double kRowMargins = 20;
    static constexpr int kCoversPerRow = 3;
    static constexpr double kCoverAspect = 1.3;
    static constexpr double kRippleDuration = 1.0;
    static constexpr double kSheetTitleFontSize = 20;

    LKCollectionController();
    ~LKCollectionController() override;

    void viewDidLoad() override;

    std::int64_t type() const { return m_type; }
    void setType(std::int64_t type) { m_type = type; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& view) { m_collectionView = view; }
    const std::vector<std::shared_ptr<LKComicModel>>& comicCollectionArrM() const { return m_comicCollectionArrM; }
    void setComicCollectionArrM(std::vector<std::shared_ptr<LKComicModel>> records)
    {
        m_comicCollectionArrM = std::move(records);
    }

    void initUI();
    // Refills the grid from the store of its type.
    void initCollectionData();
    // Reloads the grid after a hop through the global queue back onto the main queue.
    void reloadData();
    void HandleLongPressed(ui::GestureRecognizer& recognizer);
    // Builds and presents the delete sheet for the item at `indexPath`.
    void deleteActionWithIndexPath(const ui::IndexPath& indexPath);

    // ---- Grid.
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;

private:
    // The record at a grid index, or null when the index is outside the current array: the
    // array is replaced at once while the grid's reload comes later, so the grid may still
    // ask about items of the array it showed before.
    std::shared_ptr<LKComicModel> recordAt(const ui::IndexPath& indexPath) const;
    LKComicStore* store() const;
    void deleteItemAtIndexPath(const ui::IndexPath& indexPath, const std::optional<std::string>& name);

    std::int64_t m_type = LKCollectionTypeFavourite;
    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::vector<std::shared_ptr<LKComicModel>> m_comicCollectionArrM;
};
