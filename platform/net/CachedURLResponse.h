#pragma once

#include "platform/net/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace net {

enum class CacheStoragePolicy {
    Allowed,             // memory and disk
    AllowedInMemoryOnly, // memory only
    NotAllowed,          // not stored
};

// One URL cache entry: the response head, the body bytes as downloaded, a user-info object
// and a storage policy. The body is shared between copies, never copied.
class CachedURLResponse {
public:
    CachedURLResponse(HttpResponse response, std::string data, nlohmann::json userInfo = nullptr,
                      CacheStoragePolicy storagePolicy = CacheStoragePolicy::Allowed)
        : CachedURLResponse(std::move(response), std::make_shared<const std::string>(std::move(data)),
                            std::move(userInfo), storagePolicy)
    {
    }
    CachedURLResponse(HttpResponse response, std::shared_ptr<const std::string> data,
                      nlohmann::json userInfo = nullptr, CacheStoragePolicy storagePolicy = CacheStoragePolicy::Allowed)
        : m_response(std::move(response)), m_data(data ? std::move(data) : std::make_shared<const std::string>()),
          m_userInfo(std::move(userInfo)), m_storagePolicy(storagePolicy)
    {
    }

    const HttpResponse& response() const { return m_response; }
    const std::string& data() const { return *m_data; }
    const std::shared_ptr<const std::string>& sharedData() const { return m_data; }
    // A JSON object, or null when the entry has none.
    const nlohmann::json& userInfo() const { return m_userInfo; }
    CacheStoragePolicy storagePolicy() const { return m_storagePolicy; }

    // What the entry weighs in the memory part of a cache.
    std::size_t cost() const;

private:
    HttpResponse m_response;
    std::shared_ptr<const std::string> m_data;
    nlohmann::json m_userInfo;
    CacheStoragePolicy m_storagePolicy;
};

} // namespace net
