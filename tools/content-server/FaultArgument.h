#pragma once

#include "tools/content-server/Fault.h"

#include <optional>
#include <string>
#include <utility>

namespace contentserver {

// A fault written as text, for the command line: "PATH=KIND[:VALUE][,KIND[:VALUE]...]", e.g.
// "/api/mh/getCartoonInfo.php=stall" or "/img/*=huge-image". A path ending in "*" stands for
// every path it begins. Kinds: status:N, content-type:TYPE, delay:SECONDS, redirect:PATH, drop,
// stall, control-characters, truncated, not-json, empty, blank, nested:DEPTH, huge-json:MEGABYTES,
// huge-image, bomb-image, garbage-image, photo-png, slow-body:BYTES_PER_SECOND, and for an article page
// nested-tables:DEPTH, nested-divs:DEPTH, many-pictures:COUNT, huge-pictures:COUNT,
// huge-text:MEGABYTES.
class FaultArgument {
public:
    // The path and its fault; nothing when the text does not read as one.
    static std::optional<std::pair<std::string, Fault>> parse(const std::string& text);

private:
    static bool apply(const std::string& kind, const std::string& value, Fault& fault);
};

} // namespace contentserver
