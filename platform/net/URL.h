#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// An absolute URL, kept exactly as it was written: two URLs are the same key when their
// texts are equal, so caches and look-ups agree on the string the caller passed.
class URL {
public:
    // Nothing when the text does not form an absolute URL (no scheme, blanks, bad host, ...).
    static std::optional<URL> fromString(std::string_view text);

    const std::string& absoluteString() const { return m_text; }
    // Lower-case scheme and host; the host of "http://[::1]:80/" is "::1".
    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    bool isHttp() const { return m_scheme == "http" || m_scheme == "https"; }
    // True for "localhost", 127.0.0.0/8 and ::1.
    bool isLoopback() const;

    bool operator==(const URL& other) const { return m_text == other.m_text; }

private:
    URL() = default;
    std::string m_text;
    std::string m_scheme;
    std::string m_host;
};

} // namespace net
