/*
 * Keeps, per path, a count and the latest full target under one mutex. A path never seen reads as
 * 0 and empty text, and reset forgets everything.
 */
#include "tools/content-server/RequestLog.h"

namespace contentserver {

void RequestLog::record(const std::string& path, const std::string& target)
{
    std::lock_guard lock(m_mutex);
    // operator[] creates an empty entry on the first request for a path.
    Entry& entry = m_entries[path];
    ++entry.count;
    entry.lastTarget = target;
}

int RequestLog::count(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_entries.find(path);
    return found == m_entries.end() ? 0 : found->second.count;
}

std::string RequestLog::lastTarget(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_entries.find(path);
    return found == m_entries.end() ? std::string() : found->second.lastTarget;
}

void RequestLog::reset()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace contentserver
