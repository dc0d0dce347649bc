#pragma once

#include <string>

namespace contentserver {

// One way of answering a path badly, so that tests can see how clients cope with a broken server.
// Every field left at its default keeps the normal behaviour. Fields combine in this order: the
// delay; then a dropped connection or a redirect, which end the request; otherwise the normal answer
// is made and its status and content type replaced as set, and its body replaced by replaceBody, or
// else given control characters and then cut, swapped or emptied as `body` says.
struct Fault {
    int status = 0;                 // 0 = normal status
    std::string contentType {};     // empty = normal content type
    double delaySeconds = 0;        // delay before answering
    std::string redirectTo {};      // non-empty: answer 302 to this path (or absolute URL)
    bool controlCharacters = false; // put raw U+0000-001F / U+200B-like Cc/Cf characters inside JSON strings
    enum class Body { Normal, Truncated, NotJson, Empty, Blank } body = Body::Normal;
    bool dropConnection = false;    // close the connection without an answer
    std::string replaceBody {};     // non-empty: answer exactly these bytes
};

} // namespace contentserver
