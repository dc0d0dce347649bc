#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace contentserver {

class FaultInjector;
class RequestLog;

// Registers the GET and POST handlers of one listening server. Every request passes through the request log
// and the fault injector before and after its handler; paths without a handler answer 404.
class RouteTable {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    RouteTable(httplib::Server& server, FaultInjector& faults, RequestLog& log, std::string baseURL);

    // A handler for every path that fully matches the regular expression.
    void get(const std::string& pattern, Handler handler);
    // The same for POST requests.
    void post(const std::string& pattern, Handler handler);
    // Must come last: answers every other path with 404.
    void addNotFound();

    const std::string& baseURL() const { return m_baseURL; }

private:
    httplib::Server::Handler wrapped(Handler handler) const;
    // Hands a text or JSON body to the library as sized content, which it sends uncompressed.
    static void sendUncompressed(httplib::Response& response);
    static bool compressible(const std::string& contentType);

    httplib::Server& m_server;
    FaultInjector& m_faults;
    RequestLog& m_log;
    std::string m_baseURL;
};

} // namespace contentserver
