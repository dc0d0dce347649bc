/*
 * Collects query values one by one and keeps only the first problem, so a handler calls its
 * readers in order, then checks ok() once and answers with problem().
 */
#include "tools/content-server/QueryCheck.h"

#include <charconv>

namespace contentserver {

QueryCheck::QueryCheck(const httplib::Request& request)
    : m_request(request)
{
}

long long QueryCheck::number(const char* name)
{
    if (!m_request.has_param(name)) {
        note(std::string("missing ") + name);
        return 0;
    }
    std::string value = m_request.get_param_value(name);
    long long result = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // Rejects a leading sign, trailing characters, an empty value and numbers too large for long
    // long. For example, "12" gives 12, while "-3", "+3", "12a" and "99999999999999999999" each
    // give 0 with a problem noted.
    if (value.empty() || value[0] == '-' || value[0] == '+' || error != std::errc() || end != value.data() + value.size()) {
        note(std::string("bad ") + name + ": " + value);
        return 0;
    }
    return result;
}

std::string QueryCheck::text(const char* name)
{
    if (!m_request.has_param(name)) {
        note(std::string("missing ") + name);
        return {};
    }
    return m_request.get_param_value(name);
}

void QueryCheck::expect(const char* name, const std::string& expected)
{
    std::string value = text(name);
    // After an earlier problem, such as the key being missing, the value is not compared, so the
    // first message stays the one reported.
    if (ok() && value != expected)
        note(std::string("unexpected ") + name + ": " + value);
}

void QueryCheck::note(const std::string& problem)
{
    if (m_problem.empty())
        m_problem = problem;
}

} // namespace contentserver
