// An article page from the article host through the web view's document: parsed, laid out,
// painted in part and tapped.

#include "platform/ui/Image.h"
#include "platform/ui/WebDocument.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string html(reinterpret_cast<const char*>(data), size);
    ui::WebDocument document(html, "http://127.0.0.1/index.php/Index/zxdetail1/id/1.html", {});
    // A page that takes longer than this to lay out is laid out as its text alone.
    document.layout(375, 667, std::chrono::milliseconds(500));
    static_cast<void>(document.paint({0, 0, 375, 200}, 1.0));
    document.tap({20, 20}, {0, 0});
    static_cast<void>(document.elementFrames("img"));
    return 0;
}
