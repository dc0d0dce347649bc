#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReuseQueue.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// The cells a table or collection view shows, by index path, and the queue that keeps the
// cells that left the view for reuse. The list view decides what is in view; this keeps the
// books: cells leaving are reset and queued, cells staying follow their rows through updates.
template <class Cell> class ReusableCellHost {
public:
    using CellPtr = std::shared_ptr<Cell>;
    using VisibleMap = std::map<IndexPath, CellPtr>;
    using Factory = typename ReuseQueue<Cell>::Factory;
    using IndexPathMap = std::function<std::optional<IndexPath>(const IndexPath&)>;

    // The reset runs on a cell scrolled out of view before it waits for reuse.
    explicit ReusableCellHost(std::function<void(Cell&)> reset) : m_reset(std::move(reset)) {}

    void registerNib(const std::string& nibName, const std::string& identifier)
    {
        m_reuse.registerNib(nibName, identifier);
    }
    void registerClass(const std::string& identifier, Factory factory)
    {
        m_reuse.registerClass(identifier, std::move(factory));
    }
    CellPtr dequeue(const std::string& identifier) { return m_reuse.dequeue(identifier); }
    std::size_t waitingCount() const { return m_reuse.waitingCount(); }

    // ---- Cells in view.
    CellPtr cellAt(const IndexPath& indexPath) const
    {
        auto it = m_visible.find(indexPath);
        return it == m_visible.end() ? nullptr : it->second;
    }
    std::vector<CellPtr> cells() const
    {
        std::vector<CellPtr> cells;
        for (auto& [ip, cell] : m_visible) cells.push_back(cell);
        return cells;
    }
    std::vector<IndexPath> indexPaths() const
    {
        std::vector<IndexPath> paths;
        for (auto& [ip, cell] : m_visible) paths.push_back(ip);
        return paths;
    }
    std::optional<IndexPath> indexPathOf(const Cell* cell) const
    {
        for (auto& [ip, c] : m_visible) {
            if (c.get() == cell) return ip;
        }
        return std::nullopt;
    }

    // Takes the cell of a path out of view and keeps it for reuse.
    void recycle(const IndexPath& indexPath)
    {
        auto it = m_visible.find(indexPath);
        if (it == m_visible.end()) return;
        auto cell = it->second;
        m_visible.erase(it);
        if (m_reset) m_reset(*cell);
        cell->removeFromSuperview();
        m_reuse.enqueue(cell);
    }
    void recycleAll()
    {
        for (auto& ip : indexPaths()) recycle(ip);
    }
    // Cells leaving the view are freed first, so that cells for paths coming in can reuse them.
    void recycleAllExcept(const std::set<IndexPath>& shown)
    {
        std::vector<IndexPath> gone;
        for (auto& [ip, cell] : m_visible) {
            if (!shown.count(ip)) gone.push_back(ip);
        }
        for (auto& ip : gone) recycle(ip);
    }

    // Hands over the cells in view, leaving none; give them back with placeRemapped.
    VisibleMap takeVisible() { return std::exchange(m_visible, {}); }
    // Cells follow their paths to the new numbering; those whose path is gone wait for reuse.
    void placeRemapped(const VisibleMap& old, const IndexPathMap& map)
    {
        for (auto& [ip, cell] : old) {
            if (auto to = map(ip)) {
                m_visible[*to] = cell;
            } else {
                cell->removeFromSuperview();
                m_reuse.enqueue(cell);
            }
        }
    }

    // Moves the cell of a path in view to its frame. A path without a cell gets one from make
    // (a plain cell when it gives none), added to the host and placed at once rather than
    // animated from elsewhere; that new cell is returned so the caller can dress it.
    template <class Make> CellPtr show(View& host, const IndexPath& indexPath, const Rect& frame, Make&& make)
    {
        auto it = m_visible.find(indexPath);
        if (it != m_visible.end()) {
            it->second->setFrame(frame);
            return nullptr;
        }
        CellPtr cell = make();
        if (!cell) cell = std::make_shared<Cell>();
        m_visible[indexPath] = cell;
        if (cell->superview() != &host) host.addSubview(cell);
        Animator::performWithoutAnimation([&] { cell->setFrame(frame); });
        return cell;
    }

private:
    std::function<void(Cell&)> m_reset;
    ReuseQueue<Cell> m_reuse;
    VisibleMap m_visible;
};

} // namespace ui
