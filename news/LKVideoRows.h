#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <vector>

// What the video lists share: bounds-checked row lookup and the row look.
class LKVideoRows {
public:
    // The record at an index, or null when the list no longer holds it (a reload may be queued).
    template <class T>
    static std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        return list[static_cast<std::size_t>(index)];
    }

    // No selection look, and separators and margins flush with the row's edges.
    static void styleRow(ui::TableViewCell& cell);
};
