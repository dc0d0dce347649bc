#include "tools/content-server/RouteTable.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/FaultInjector.h"
#include "tools/content-server/RequestLog.h"

namespace contentserver {

RouteTable::RouteTable(httplib::Server& server, FaultInjector& faults, RequestLog& log, std::string baseURL)
    : m_server(server)
    , m_faults(faults)
    , m_log(log)
    , m_baseURL(std::move(baseURL))
{
}

void RouteTable::get(const std::string& pattern, Handler handler) { m_server.Get(pattern, wrapped(std::move(handler))); }

void RouteTable::post(const std::string& pattern, Handler handler)
{
    m_server.Post(pattern, wrapped(std::move(handler)));
}

httplib::Server::Handler RouteTable::wrapped(Handler handler) const
{
    // The handler keeps what it needs by itself, so the table may go once the routes are in place.
    return [&faults = m_faults, &log = m_log, base = m_baseURL, handler = std::move(handler)](
               const httplib::Request& request, httplib::Response& response) {
        log.record(request.path, request.target);
        std::optional<Fault> fault = faults.faultFor(request.path);
        if (fault && faults.answerBefore(*fault, request, response, base))
            return;
        handler(request, response);
        if (fault)
            FaultInjector::reshapeAfter(*fault, response);
    };
}

void RouteTable::addNotFound()
{
    get(".*", [](const httplib::Request&, httplib::Response& response) { Answer::notFound(response); });
}

} // namespace contentserver
