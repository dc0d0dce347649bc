/*
 * Keeps one libcurl easy handle across GETs, so its connection can be reused, and gathers each
 * response body into one string it keeps, through the static append callback.
 */
#include "bench/support/PlainFetcher.h"

#include <curl/curl.h>

#include <stdexcept>

namespace benchgoal {

PlainFetcher::PlainFetcher(std::size_t keptBytes) : m_easy(curl_easy_init())
{
    if (!m_easy) throw std::runtime_error("libcurl made no handle");
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &PlainFetcher::append);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // Filling and then clearing leaves keptBytes of capacity with its pages already written, so
    // the first bodies append without growing the string.
    m_body.assign(keptBytes, '\0');
    m_body.clear();
}

PlainFetcher::~PlainFetcher() { curl_easy_cleanup(m_easy); }

const std::string& PlainFetcher::get(const std::string& url)
{
    // Clearing keeps the capacity, so a body no larger than earlier ones allocates nothing.
    m_body.clear();
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    long status = 0;
    // A failed transfer, or any status but 200, throws.
    if (curl_easy_perform(m_easy) != CURLE_OK || curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200)
        throw std::runtime_error("cannot fetch " + url);
    return m_body;
}

std::size_t PlainFetcher::append(char* data, std::size_t size, std::size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    // Returning the full size tells libcurl that every byte was taken; any other count aborts the
    // transfer.
    return size * count;
}

} // namespace benchgoal
