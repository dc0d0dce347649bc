#include "platform/net/CachedURLResponse.h"

namespace net {

std::size_t CachedURLResponse::cost() const
{
    // The head and the bookkeeping are small next to the body but never free.
    constexpr std::size_t kOverhead = 256;
    std::size_t cost = kOverhead + m_data->size() + m_response.url.size() + m_response.mimeType.size();
    for (const auto& [name, value] : m_response.headers) cost += name.size() + value.size();
    return cost;
}

} // namespace net
