#pragma once

#include <httplib.h>

#include <string>

namespace contentserver {

// Reads the query values of a request and notes the first one that is missing or malformed, so that
// a client whose URL template was filled wrongly (a placeholder word left in, a wrong fixed value)
// gets a clear error instead of a plausible answer.
class QueryCheck {
public:
    explicit QueryCheck(const httplib::Request& request);

    // A whole number from 0 up; 0 with a noted problem when missing or not a plain number.
    long long number(const char* name);
    // Any text, also empty; a noted problem when the key is missing.
    std::string text(const char* name);
    // Notes a problem unless the value is exactly the expected text.
    void expect(const char* name, const std::string& expected);

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

private:
    void note(const std::string& problem);

    const httplib::Request& m_request;
    std::string m_problem;
};

} // namespace contentserver
