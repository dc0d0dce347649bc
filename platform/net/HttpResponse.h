#pragma once

#include <map>
#include <string>

namespace net {

// The head of an HTTP answer: the final URL after redirects, the status and the header fields.
struct HttpResponse {
    std::string url;
    int statusCode = 0;
    // Field names in lower case; a repeated field keeps its last value.
    std::map<std::string, std::string> headers;
    // The media type of Content-Type in lower case, without parameters ("text/json"); empty when absent.
    std::string mimeType;

    std::string header(const std::string& lowerCaseName) const
    {
        auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string() : it->second;
    }
    bool operator==(const HttpResponse&) const = default;
};

} // namespace net
