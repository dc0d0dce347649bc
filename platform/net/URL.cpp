/*
 * Parses absolute URLs with libcurl's URL API. It keeps the text exactly as given and extracts a
 * lower-cased scheme and host, with IPv6 brackets removed, for the loopback test.
 */
#include "platform/net/URL.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

struct UrlHandleDeleter {
    // Lets the unique_ptr release the libcurl handle on every return path.
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::string urlPart(CURLU* handle, CURLUPart part)
{
    char* value = nullptr;
    // A part libcurl cannot supply yields an empty string instead of a failure.
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl_free(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::optional<URL> URL::fromString(std::string_view text)
{
    // Embedded NUL bytes are refused because libcurl receives a C string and would see only the
    // text before the first one.
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    std::string copy(text);
    // Schemes other than HTTP still form URLs; the HTTP client refuses them when it fetches.
    if (curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    URL url;
    url.m_text = std::move(copy);
    url.m_scheme = urlPart(handle.get(), CURLUPART_SCHEME);
    url.m_host = urlPart(handle.get(), CURLUPART_HOST);
    if (url.m_host.size() >= 2 && url.m_host.front() == '[' && url.m_host.back() == ']')
        url.m_host = url.m_host.substr(1, url.m_host.size() - 2);
    return url;
}

bool URL::isLoopback() const
{
    return m_host == "localhost" || m_host.rfind("127.", 0) == 0 || m_host == "::1";
}

} // namespace net
