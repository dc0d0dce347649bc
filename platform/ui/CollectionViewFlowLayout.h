#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <vector>

namespace ui {

class CollectionView;

// Lays items out in rows, top to bottom: a section's header, its items filling rows from the
// left within the section insets, then its footer. A row takes as many items as fit with the
// minimum spacing; fractional sizes that add up to the row's width exactly fit exactly (no
// rounding pushes an item to the next row). Full rows spread their items to both edges; the
// last row keeps the minimum spacing.
class CollectionViewFlowLayout {
public:
    struct SectionLayout {
        Rect header;
        Rect footer;
        std::vector<Rect> items;
    };

    Size itemSize() const { return m_itemSize; }
    void setItemSize(Size size) { m_itemSize = size; }
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing) { m_lineSpacing = spacing; }
    double minimumInteritemSpacing() const { return m_itemSpacing; }
    void setMinimumInteritemSpacing(double spacing) { m_itemSpacing = spacing; }
    EdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(const EdgeInsets& insets) { m_sectionInset = insets; }
    Size headerReferenceSize() const { return m_headerSize; }
    void setHeaderReferenceSize(Size size) { m_headerSize = size; }
    Size footerReferenceSize() const { return m_footerSize; }
    void setFooterReferenceSize(Size size) { m_footerSize = size; }

    // Computes every frame for the collection view's current counts and width.
    void prepare(CollectionView& collectionView);
    const std::vector<SectionLayout>& sections() const { return m_sections; }
    Size contentSize() const { return m_contentSize; }
    Rect frameForItem(const IndexPath& indexPath) const;

private:
    Size m_itemSize{50, 50};
    double m_lineSpacing = 10;
    double m_itemSpacing = 10;
    EdgeInsets m_sectionInset;
    Size m_headerSize;
    Size m_footerSize;
    std::vector<SectionLayout> m_sections;
    Size m_contentSize;
};

} // namespace ui
