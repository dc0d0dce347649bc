#pragma once

#include "tools/content-server/Fault.h"

#include <string>

namespace contentserver {

// Article pages made to hurt a web view, each within the page size a client accepts: tables or
// divs nested `count` deep around a line of text, `count` small pictures or `count` huge
// (7000 x 7000) ones, each at an address of its own on the article host, or `count` megabytes of
// paragraphs of Chinese text.
class HostileArticle {
public:
    static std::string html(Fault::Article kind, int count);
    // The pictures such a page names: kPicturesPath + "small/N.jpg" or "huge/N.jpg".
    static constexpr const char* kPicturesPath = "/hostile-pictures/";
};

} // namespace contentserver
