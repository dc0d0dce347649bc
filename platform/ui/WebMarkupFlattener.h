#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// Bounds how deeply a page's markup nests before the HTML parser sees it. The parser spends time
// on every tag in proportion to the depth it is at, and the layout renders a table inside a table
// over and over, so a small page of deep nesting would take minutes. One linear pass follows the
// open elements as the parser would (closing the paragraphs, list items and cells that the next
// tag closes) and leaves out every tag past the limits, keeping the text inside: what lies that
// deep is laid out as the text of the element around it. A page within the limits is left as it
// is, byte for byte.
class WebMarkupFlattener {
public:
    static constexpr std::size_t kMaxDepth = 48;
    static constexpr std::size_t kMaxTableDepth = 8;

    struct Limits {
        std::size_t depth = kMaxDepth;
        std::size_t tableDepth = kMaxTableDepth;
    };

    static std::string flatten(std::string_view html);
    static std::string flatten(std::string_view html, Limits limits);
    // The text of the markup alone (character references as they are), with a blank where a tag
    // was: what is left to lay out when the page itself takes too long.
    static std::string text(std::string_view html);
};

} // namespace ui
