#pragma once

#include <string>

typedef void CURL;

namespace benchgoal {

// Plain libcurl on one kept-alive connection, writing into one body buffer it keeps: the least a
// download costs, with no allocation of its own once the buffer has grown to the largest body.
class PlainFetcher {
public:
    // `keptBytes`: the body buffer's first size, touched once so that no round faults it in.
    explicit PlainFetcher(std::size_t keptBytes = kDefaultKeptBytes);
    ~PlainFetcher();
    PlainFetcher(const PlainFetcher&) = delete;
    PlainFetcher& operator=(const PlainFetcher&) = delete;

    // The body of a GET of `url`; valid until the next call. Throws when the GET fails.
    const std::string& get(const std::string& url);

    static constexpr std::size_t kDefaultKeptBytes = 4 << 20;

private:
    static std::size_t append(char* data, std::size_t size, std::size_t count, void* body);

    CURL* m_easy;
    std::string m_body;
};

} // namespace benchgoal
