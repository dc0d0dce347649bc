#pragma once

#include <string>
#include <utility>

namespace net {

// What a cache look-up or a fetch is keyed by: the URL text exactly as given, and a method.
class URLRequest {
public:
    explicit URLRequest(std::string url, std::string method = "GET")
        : m_url(std::move(url)), m_method(std::move(method))
    {
    }

    const std::string& url() const { return m_url; }
    const std::string& method() const { return m_method; }

private:
    std::string m_url;
    std::string m_method;
};

} // namespace net
