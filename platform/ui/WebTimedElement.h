#pragma once

#include <litehtml.h>

#include <memory>
#include <string>

namespace ui {

// The elements litehtml makes for the tags that hold others (blocks, cells, tables, inline
// containers), each checking its container's deadline before it lays itself out: a layout that
// runs long is stopped from inside the library, which offers no other way to stop it. Tags that
// hold nothing (pictures, breaks, styles) are left to the library.
class WebTimedElement {
public:
    // The element for a tag, or null for the library's own.
    static std::shared_ptr<litehtml::element> make(const std::string& tagName,
                                                   const std::shared_ptr<litehtml::document>& document);
};

} // namespace ui
