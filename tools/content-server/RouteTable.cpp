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
            faults.reshapeAfter(*fault, response);
        sendUncompressed(response);
    };
}

void RouteTable::sendUncompressed(httplib::Response& response)
{
    // The HTTP library compresses a plain body of text or JSON with brotli at its slowest
    // quality whenever the client accepts it, which costs more than it saves on the loopback
    // link this server binds to; a body handed over as sized content goes out as it is. Ranges
    // of a media file stay with the library's own handling of plain bodies.
    if (response.body.empty() || !compressible(response.get_header_value("Content-Type")))
        return;
    auto body = std::make_shared<std::string>(std::move(response.body));
    const std::string type = response.get_header_value("Content-Type");
    response.body.clear();
    response.headers.erase("Content-Type");
    response.set_content_provider(body->size(), type,
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(body->data() + offset, length);
                                  });
}

bool RouteTable::compressible(const std::string& contentType)
{
    return contentType.rfind("text/", 0) == 0 || contentType.find("json") != std::string::npos ||
           contentType.find("javascript") != std::string::npos || contentType.find("xml") != std::string::npos;
}

void RouteTable::addNotFound()
{
    get(".*", [](const httplib::Request&, httplib::Response& response) { Answer::notFound(response); });
}

} // namespace contentserver
