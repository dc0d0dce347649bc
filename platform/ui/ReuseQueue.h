#pragma once

#include "platform/ui/Nib.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Recycled views by reuse identifier, for tables and collection views. Each identifier is
// registered with an interface file name or a factory; dequeueing gives a recycled view when
// one waits, else a new one (made from the file, so awakeFromNib runs once per object).
template <class T> class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    void registerNib(const std::string& nibName, const std::string& identifier)
    {
        m_sources[identifier] = [nibName] { return Nib::load<T>(nibName); };
    }
    void registerClass(const std::string& identifier, Factory factory) { m_sources[identifier] = std::move(factory); }
    bool isRegistered(const std::string& identifier) const { return m_sources.count(identifier) != 0; }

    // Null when the identifier was never registered and nothing waits under it.
    std::shared_ptr<T> dequeue(const std::string& identifier)
    {
        auto& waiting = m_waiting[identifier];
        if (!waiting.empty()) {
            auto view = waiting.back();
            waiting.pop_back();
            view->prepareForReuse();
            return view;
        }
        auto source = m_sources.find(identifier);
        if (source == m_sources.end()) return nullptr;
        auto view = source->second();
        if (view) view->setReuseIdentifier(identifier);
        return view;
    }

    // Keeps a view that left the screen; views without an identifier are let go.
    void enqueue(const std::shared_ptr<T>& view)
    {
        if (!view || view->reuseIdentifier().empty()) return;
        m_waiting[view->reuseIdentifier()].push_back(view);
    }

    std::size_t waitingCount() const
    {
        std::size_t n = 0;
        for (auto& [id, list] : m_waiting) n += list.size();
        return n;
    }

private:
    std::map<std::string, Factory> m_sources;
    std::map<std::string, std::vector<std::shared_ptr<T>>> m_waiting;
};

} // namespace ui
