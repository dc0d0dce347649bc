/*
 * Collects deleted, inserted and reloaded index paths for one update. take() hands the batch over,
 * emptied from the source and sorted. map and shifted then translate old paths into the new
 * numbering.
 */
#include "platform/ui/IndexPathUpdates.h"

#include <algorithm>
#include <utility>

namespace ui {

void IndexPathUpdates::addDeleted(const std::vector<IndexPath>& indexPaths)
{
    m_deleted.insert(m_deleted.end(), indexPaths.begin(), indexPaths.end());
}

void IndexPathUpdates::addInserted(const std::vector<IndexPath>& indexPaths)
{
    m_inserted.insert(m_inserted.end(), indexPaths.begin(), indexPaths.end());
}

void IndexPathUpdates::addReloaded(const std::vector<IndexPath>& indexPaths)
{
    m_reloaded.insert(m_reloaded.end(), indexPaths.begin(), indexPaths.end());
}

IndexPathUpdates IndexPathUpdates::take()
{
    // Exchanging with an empty batch leaves this object ready to collect the next update.
    IndexPathUpdates batch = std::exchange(*this, {});
    // Sorted so that mapping can search the deletions.
    std::sort(batch.m_deleted.begin(), batch.m_deleted.end());
    std::sort(batch.m_inserted.begin(), batch.m_inserted.end());
    return batch;
}

IndexPath IndexPathUpdates::shifted(const IndexPath& indexPath) const
{
    int row = indexPath.row;
    for (auto& d : m_deleted) {
        // Deletions are in the old numbering, so they are compared with the original row.
        if (d.section == indexPath.section && d.row < indexPath.row) --row;
    }
    for (auto& i : m_inserted) {
        // Insertions are in the new numbering, so they are compared with the running row in sorted
        // order. Example: delete row 1, insert row 0, path row 3. The deletion makes it 2, and the
        // insertion at 0 makes it 3 again.
        if (i.section == indexPath.section && i.row <= row) ++row;
    }
    return IndexPath{indexPath.section, row};
}

std::optional<IndexPath> IndexPathUpdates::map(const IndexPath& indexPath) const
{
    // binary_search relies on the sorting done in take().
    if (std::binary_search(m_deleted.begin(), m_deleted.end(), indexPath)) return std::nullopt;
    // Reloads are not sorted, so they are searched linearly.
    if (std::find(m_reloaded.begin(), m_reloaded.end(), indexPath) != m_reloaded.end()) return std::nullopt;
    return shifted(indexPath);
}

} // namespace ui
