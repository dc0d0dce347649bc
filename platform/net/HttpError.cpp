/*
 * Renders an HttpError as text for logs: the kind's name, the message, then the URL in parentheses
 * when there is one.
 */
#include "platform/net/HttpError.h"

namespace net {

const char* HttpError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::InvalidURL: return "invalid URL";
    case Kind::Transport: return "transport";
    case Kind::Status: return "status";
    case Kind::ContentType: return "content type";
    case Kind::Parse: return "parse";
    case Kind::TooLarge: return "too large";
    case Kind::Timeout: return "timeout";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

std::string HttpError::description() const
{
    std::string text = std::string(kindName(kind)) + ": " + message;
    if (!url.empty()) text += " (" + url + ")";
    return text;
}

} // namespace net
