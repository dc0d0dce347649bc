#pragma once

#include <cstddef>
#include <string>

namespace contentserver {

// One way of answering a path badly, so that tests can see how clients cope with a broken server.
// Every field left at its default keeps the normal behaviour. Fields combine in this order: the
// delay; then a stall, a dropped connection or a redirect, which end the request; otherwise the
// normal answer is made and its status and content type replaced as set, and its body replaced by
// replaceBody, nested arrays, a huge JSON text, a faulty picture or a hostile article, or else given control
// characters and then cut, swapped or emptied as `body` says; its "url" members may point elsewhere;
// last, the body may trickle out.
struct Fault {
    int status = 0;                 // 0 = normal status
    std::string contentType {};     // empty = normal content type
    double delaySeconds = 0;        // delay before answering
    std::string redirectTo {};      // non-empty: answer 302 to this path (or absolute URL)
    bool controlCharacters = false; // put raw U+0000-001F / U+200B-like Cc/Cf characters inside JSON strings
    enum class Body { Normal, Truncated, NotJson, Empty, Blank } body = Body::Normal;
    bool dropConnection = false;    // close the connection without an answer
    std::string replaceBody {};     // non-empty: answer exactly these bytes
    bool stall = false;             // take the request and never answer, until the server stops
    int nestedDepth = 0;            // > 0: the body is that many JSON arrays nested in each other
    std::size_t hugeJsonBytes = 0;  // > 0: the body is a valid JSON array of about that many bytes
    // The body replaced by a picture a client must not choke on: a 7000 x 7000 JPEG, a small PNG
    // whose header claims 60000 x 60000 pixels, bytes that start like a JPEG and are none, or a
    // large PNG photo (2800 x 2800, several megabytes).
    enum class Picture { Normal, Huge, Bomb, Garbage, PhotoPng } picture = Picture::Normal;
    // The body replaced by a hostile article page (HostileArticle): tables or divs nested
    // `articleCount` deep, that many small or huge pictures, or that many megabytes of text.
    enum class Article { Normal, NestedTables, NestedDivs, Pictures, HugePictures, Text } article = Article::Normal;
    int articleCount = 0;
    double bytesPerSecond = 0;      // > 0: the body goes out at this rate, in small pieces
    std::string url {};             // non-empty: every "url" member of the JSON answer says this
};

} // namespace contentserver
