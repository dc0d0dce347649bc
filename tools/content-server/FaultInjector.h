#pragma once

#include "tools/content-server/Fault.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace contentserver {

// Keeps the faults set for paths and applies them around the normal answer of a request.
class FaultInjector {
public:
    // A path ending in "*" sets the fault of every path it begins that has none of its own.
    void setFault(const std::string& path, Fault fault);
    void clearFaults();
    std::optional<Fault> faultFor(const std::string& path) const;

    // The part of a fault that comes before the normal answer: the delay, a dropped connection or a
    // redirect. Returns true when the request has been dealt with and needs no normal answer.
    bool answerBefore(const Fault& fault, const httplib::Request& request, httplib::Response& response,
        const std::string& baseURL);
    // The part that changes the normal answer: status, content type and body, and how fast the
    // body goes out.
    void reshapeAfter(const Fault& fault, httplib::Response& response);

    // Delays end early once interrupted, so that stopping the server never waits for them.
    void interruptDelays();
    void allowDelays();

    // The body with raw control and format characters put inside every string value, or the body
    // unchanged when it is not JSON. Removing all Cc and Cf characters gives the original back.
    static std::string withControlCharacters(const std::string& body);
    // The JSON body with every "url" member set to `url` (a body that is not JSON stays as it is).
    static std::string withURL(const std::string& body, const std::string& url);

private:
    // False when the wait ended early because the server stops.
    bool delay(double seconds);
    static void replaceBody(const Fault& fault, httplib::Response& response);
    void trickle(double bytesPerSecond, httplib::Response& response);

    mutable std::mutex m_mutex;
    std::map<std::string, Fault> m_faults;
    std::condition_variable m_wake;
    bool m_interrupted = false;
};

} // namespace contentserver
