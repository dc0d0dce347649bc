/*
 * Declares the callback interfaces a collection view queries. A data source supplies section and
 * item counts, cells and optional supplementary views. A delegate hears selection changes. A
 * flow-layout delegate gives per-section and per-item answers that override the layout's stored
 * values. Only the item count and the cell factory must be overridden; every other hook has a
 * default that keeps stock behaviour.
 */
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class CollectionView;
class CollectionViewCell;
class CollectionReusableView;

// Where a collection view gets its items and supplementary views.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // Defaults to a single section, so a source need only supply item counts.
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    // A section header or footer; null shows none.
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&,
                                                                                      const std::string& /*kind*/,
                                                                                      const IndexPath&)
    {
        return nullptr;
    }
};

// Inherits ScrollViewDelegate virtually, so a type deriving from several interfaces that share
// that base holds one copy of it.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
};

// The flow layout's questions to the delegate; nullopt means "use the layout's own value".
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // These are asked only when the collection view's delegate dynamic-casts to this class.
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, const IndexPath&) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int)
    {
        return std::nullopt;
    }
    virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
};

} // namespace ui
