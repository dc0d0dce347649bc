#pragma once

#include <compare>

namespace ui {

// A position in a sectioned list: the row of a table or the item of a collection view.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int sectionIndex, int rowIndex) : section(sectionIndex), row(rowIndex) {}
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }

    constexpr int item() const { return row; }
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui
