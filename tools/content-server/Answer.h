#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace contentserver {

// The forms of the server's answers. JSON goes out as "text/html", the content type of the real
// server, which the app's HTTP client accepts.
class Answer {
public:
    static constexpr const char* kJsonContentType = "text/html";
    static constexpr const char* kPageContentType = "text/html; charset=utf-8";
    static constexpr const char* kImageContentType = "image/jpeg";

    static void json(httplib::Response& response, const nlohmann::ordered_json& value);
    // An error the client caused, with its reason as JSON.
    static void problem(httplib::Response& response, int status, const std::string& reason);
    static void notFound(httplib::Response& response);
    static void page(httplib::Response& response, const std::string& html);
    static void jpeg(httplib::Response& response, const std::string& bytes);

    // Entries page * limit up to (page + 1) * limit of a list; past the end, none.
    template <class T>
    static std::vector<T> slice(const std::vector<T>& items, long long page, long long limit)
    {
        if (limit <= 0 || page < 0 || page >= static_cast<long long>(items.size()) / limit + 1)
            return {};
        std::size_t start = static_cast<std::size_t>(page * limit);
        if (start >= items.size())
            return {};
        std::size_t end = start + std::min(items.size() - start, static_cast<std::size_t>(limit));
        return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(start), items.begin() + static_cast<std::ptrdiff_t>(end));
    }
};

} // namespace contentserver
