/*
 * Computes the frames of every header, item and footer by walking sections top to bottom with one
 * running y. Items are packed greedily into rows, and the results are stored per section for
 * frameForItem to look up. prepare must run before frameForItem, sections or contentSize reflect
 * the view's current counts and width.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace ui {

namespace {

// Sizes such as (W - 20) / 3 add up to the row's width only up to rounding; a row takes an
// item whose right edge passes the limit by no more than this.
double fitTolerance(double width) { return 1e-9 * std::max(1.0, std::abs(width)) + 1e-9; }

} // namespace

void CollectionViewFlowLayout::prepare(CollectionView& view)
{
    // Delegate answers are used only when the delegate is a flow-layout delegate; otherwise every
    // section uses the stored defaults.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view.delegate());
    double width = view.bounds().width();
    int sectionCount = view.numberOfSections();
    m_sections.assign(static_cast<std::size_t>(sectionCount), {});
    double y = 0;
    for (int s = 0; s < sectionCount; ++s) {
        SectionLayout& out = m_sections[static_cast<std::size_t>(s)];
        EdgeInsets inset = flow ? flow->insetForSectionAtIndex(view, s).value_or(m_sectionInset) : m_sectionInset;
        double lineSpacing = flow ? flow->minimumLineSpacingForSectionAtIndex(view, s).value_or(m_lineSpacing) : m_lineSpacing;
        double itemSpacing =
            flow ? flow->minimumInteritemSpacingForSectionAtIndex(view, s).value_or(m_itemSpacing) : m_itemSpacing;
        Size header = flow ? flow->referenceSizeForHeaderInSection(view, s).value_or(m_headerSize) : m_headerSize;
        Size footer = flow ? flow->referenceSizeForFooterInSection(view, s).value_or(m_footerSize) : m_footerSize;

        // Headers and footers span the full width and ignore the section insets; a zero-height
        // reference size still places a rect.
        out.header = {0, y, width, header.height};
        y += header.height;
        int count = view.numberOfItemsInSection(s);
        std::vector<Size> sizes;
        for (int i = 0; i < count; ++i) {
            sizes.push_back(flow ? flow->sizeForItemAtIndexPath(view, {s, i}).value_or(m_itemSize) : m_itemSize);
        }
        out.items.resize(sizes.size());
        // An empty section gets no insets, so its footer sits directly under its header.
        if (!sizes.empty()) {
            y += inset.top;
            double available = width - inset.left - inset.right;
            std::size_t first = 0;
            while (first < sizes.size()) {
                // Take items while they fit with the minimum spacing.
                std::size_t last = first;
                // A row's first item is always taken, even if it is wider than the available
                // width.
                double used = sizes[first].width;
                while (last + 1 < sizes.size() &&
                       used + itemSpacing + sizes[last + 1].width <= available + fitTolerance(available)) {
                    ++last;
                    used += itemSpacing + sizes[last].width;
                }
                std::size_t n = last - first + 1;
                bool lastLine = last + 1 == sizes.size();
                double sumWidths = used - itemSpacing * static_cast<double>(n - 1);
                // Example: available 300 and three items of 80 with spacing 10 on a full row give
                // sumWidths 240 and gap 30, so x runs 0, 110, 220 past the inset and the last item
                // ends at 300. The last row, or a one-item row, keeps itemSpacing.
                double gap = (!lastLine && n > 1) ? (available - sumWidths) / static_cast<double>(n - 1) : itemSpacing;
                double lineHeight = 0;
                for (std::size_t i = first; i <= last; ++i) lineHeight = std::max(lineHeight, sizes[i].height);
                double x = inset.left;
                for (std::size_t i = first; i <= last; ++i) {
                    // Shorter items are centred vertically within the row's tallest height.
                    out.items[i] = {x, y + (lineHeight - sizes[i].height) / 2, sizes[i].width, sizes[i].height};
                    x += sizes[i].width + gap;
                }
                y += lineHeight;
                // Line spacing goes only between rows, so the bottom inset follows the last row
                // directly.
                if (!lastLine) y += lineSpacing;
                first = last + 1;
            }
            y += inset.bottom;
        }
        out.footer = {0, y, width, footer.height};
        y += footer.height;
    }
    m_contentSize = {width, y};
}

Rect CollectionViewFlowLayout::frameForItem(const IndexPath& ip) const
{
    // An out-of-range section or row yields an empty Rect rather than failing.
    if (ip.section < 0 || ip.section >= static_cast<int>(m_sections.size())) return {};
    const auto& items = m_sections[static_cast<std::size_t>(ip.section)].items;
    if (ip.row < 0 || ip.row >= static_cast<int>(items.size())) return {};
    return items[static_cast<std::size_t>(ip.row)];
}

} // namespace ui
