#pragma once

#include <map>
#include <mutex>
#include <string>

namespace contentserver {

// Counts the GET requests per path and keeps the full target of the latest one, for tests to check
// what a client asked for.
class RequestLog {
public:
    void record(const std::string& path, const std::string& target);
    int count(const std::string& path) const;
    std::string lastTarget(const std::string& path) const;
    void reset();

private:
    struct Entry {
        int count = 0;
        std::string lastTarget;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace contentserver
