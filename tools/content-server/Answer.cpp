/*
 * Fills httplib responses with a status, a body and one of the header's content types. JSON bodies
 * are dumped from ordered JSON, so their keys keep the order they were added in.
 */
#include "tools/content-server/Answer.h"

namespace contentserver {

void Answer::json(httplib::Response& response, const nlohmann::ordered_json& value)
{
    response.status = 200;
    response.set_content(value.dump(), kJsonContentType);
}

void Answer::problem(httplib::Response& response, int status, const std::string& reason)
{
    response.status = status;
    // The body repeats the HTTP status as "code" beside the reason in "msg".
    nlohmann::ordered_json body{{"code", status}, {"msg", reason}};
    response.set_content(body.dump(), kJsonContentType);
}

void Answer::notFound(httplib::Response& response)
{
    response.status = 404;
    response.set_content("<html><head><title>404 Not Found</title></head><body><h1>404 Not Found</h1></body></html>",
        kPageContentType);
}

void Answer::page(httplib::Response& response, const std::string& html)
{
    response.status = 200;
    response.set_content(html, kPageContentType);
}

void Answer::jpeg(httplib::Response& response, const std::string& bytes)
{
    response.status = 200;
    response.set_content(bytes, kImageContentType);
}

} // namespace contentserver
