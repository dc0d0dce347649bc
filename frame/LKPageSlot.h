#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// Where the rows of one page request went in its list. The request layer may answer a request
// twice (from the device's copy, then from the network when it returns); the second answer
// takes the place of the rows the first one put in, so a page is never shown twice. Each
// request of a page makes a slot of its own and hands it to its answer.
class LKPageSlot {
public:
    // Whether an answer of this request has put rows in.
    bool isPlaced() const { return m_placed; }

    // Puts an answered page into the rows. The first answer goes after the rows (`append`) or
    // replaces them all; a later one replaces the rows the earlier answer put in, where they are.
    template <class Row>
    void place(std::vector<Row>& rows, std::vector<Row> page, bool append)
    {
        std::size_t count = page.size();
        if (m_placed) {
            auto at = remove(rows);
            rows.insert(at, std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        } else if (append) {
            m_first = rows.size();
            rows.insert(rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        } else {
            m_first = 0;
            rows = std::move(page);
        }
        m_count = count;
        m_placed = true;
    }

    // Takes the rows an earlier answer put in out of the list again; returns where they were.
    template <class Row>
    typename std::vector<Row>::iterator remove(std::vector<Row>& rows)
    {
        std::size_t first = std::min(m_first, rows.size());
        std::size_t count = std::min(m_count, rows.size() - first);
        m_count = 0;
        auto begin = rows.begin() + static_cast<std::ptrdiff_t>(first);
        return rows.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
    }

private:
    bool m_placed = false;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};
