#pragma once

#include "platform/ui/TableViewCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What the list screens share about their rows: the bounds-checked look-up and the flat row look.
class LKRows {
public:
    // The record at an index, or null when the list no longer holds it: a screen's list changes
    // at once while the reload of its view comes later, so the view may still ask with an index
    // of the list it showed before.
    template <class T>
    static std::shared_ptr<T> at(const std::vector<std::shared_ptr<T>>& list, std::int64_t index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
        return list[static_cast<std::size_t>(index)];
    }

    // No selection look, and separators and margins flush with the row's edges.
    static void styleRow(ui::TableViewCell& cell);
};
