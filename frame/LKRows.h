#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

    // The row of a flat list at the index path: the table's reusable cell of that class in the
    // flat row look, showing the record at the row (none when the list no longer holds it); a
    // plain cell when the table has none of that class to give.
    template <class Cell, class T>
    static std::shared_ptr<ui::TableViewCell> flatRow(ui::TableView& table, const std::string& identifier,
                                                      const ui::IndexPath& indexPath,
                                                      const std::vector<std::shared_ptr<T>>& list,
                                                      void (Cell::*show)(std::shared_ptr<T>))
    {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier, indexPath));
        if (!cell) return std::make_shared<ui::TableViewCell>();
        styleRow(*cell);
        ((*cell).*show)(at(list, indexPath.row));
        return cell;
    }
};
