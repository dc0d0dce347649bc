#pragma once

#include "tools/content-server/ContentServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

// A small HTTP client for the content server tests, with bounded waits.
class TestClient {
public:
    explicit TestClient(const std::string& baseURL, bool followRedirects = false)
        : m_client(baseURL)
    {
        m_client.set_connection_timeout(5);
        m_client.set_read_timeout(10);
        m_client.set_follow_location(followRedirects);
    }

    httplib::Result get(const std::string& target) { return m_client.Get(target); }

    // The parsed JSON of a 200 answer; null JSON when the request failed or the body is not JSON.
    nlohmann::json json(const std::string& target)
    {
        httplib::Result result = get(target);
        if (!result || result->status != 200)
            return nullptr;
        return nlohmann::json::parse(result->body, nullptr, false);
    }

    httplib::Client& client() { return m_client; }

private:
    httplib::Client m_client;
};

// Replaces every occurrence of a placeholder word, as the app fills its URL templates.
inline std::string fillTemplate(std::string text, const std::string& word, const std::string& value)
{
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
        text.replace(at, word.size(), value);
    return text;
}
