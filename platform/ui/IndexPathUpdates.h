#pragma once

#include "platform/ui/IndexPath.h"

#include <optional>
#include <vector>

namespace ui {

// Row or item changes collected for one update of a table or collection view: deletions and
// reloads in the old numbering, insertions in the new one. A batch answers where an old index
// path lands once the changes are applied.
class IndexPathUpdates {
public:
    void addDeleted(const std::vector<IndexPath>& indexPaths);
    void addInserted(const std::vector<IndexPath>& indexPaths);
    void addReloaded(const std::vector<IndexPath>& indexPaths);
    bool empty() const { return m_deleted.empty() && m_inserted.empty() && m_reloaded.empty(); }

    // Hands over the collected changes ready to map with, leaving none behind.
    IndexPathUpdates take();

    const std::vector<IndexPath>& inserted() const { return m_inserted; }
    const std::vector<IndexPath>& reloaded() const { return m_reloaded; }

    // Where an old path moves to when the rows around it come and go.
    IndexPath shifted(const IndexPath& indexPath) const;
    // As shifted, but a deleted or reloaded path keeps no place (its view is let go).
    std::optional<IndexPath> map(const IndexPath& indexPath) const;

private:
    std::vector<IndexPath> m_deleted;
    std::vector<IndexPath> m_inserted;
    std::vector<IndexPath> m_reloaded;
};

} // namespace ui
