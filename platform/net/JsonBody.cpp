/*
 * Turns a response body into JSON. An empty or single-blank body succeeds with a null value. A
 * body that is valid UTF-8 is first stripped of its Cc and Cf characters by
 * removeControlAndFormatCharacters, while other bodies go to the parser unchanged. The parsed
 * value is accepted only when its top level is an object or an array. On failure, ok stays false
 * and error holds either the parser's message or this file's own.
 */
#include "platform/net/JsonBody.h"

#include "platform/foundation/JsonText.h"
#include "platform/foundation/TextUtil.h"

#include <utf8proc.h>

#include <utility>

namespace net::JsonBody {

namespace {

bool isAsciiControl(unsigned char c)
{
    // Covers the C0 controls and DEL, which are all Cc, so the ASCII path below needs no utf8proc
    // lookup.
    return c < 0x20 || c == 0x7f;
}

bool isControlOrFormat(utf8proc_int32_t codepoint)
{
    auto category = utf8proc_category(codepoint);
    return category == UTF8PROC_CATEGORY_CC || category == UTF8PROC_CATEGORY_CF;
}

} // namespace

std::string removeControlAndFormatCharacters(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = bytes[i];
        // ASCII bytes are whole characters and are judged one at a time; for example, a raw tab
        // (0x09) inside a JSON string is dropped.
        if (c < 0x80) {
            if (!isAsciiControl(c)) out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        utf8proc_int32_t codepoint = 0;
        auto length = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(utf8.size() - i), &codepoint);
        if (length <= 0) {
            // Not reached for validated input; keep the byte rather than lose data.
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // Kept characters are copied as their original bytes, so the output stays the same UTF-8
        // without re-encoding.
        if (!isControlOrFormat(codepoint)) out.append(utf8.substr(i, static_cast<std::size_t>(length)));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

Result parse(std::string_view body)
{
    Result result;
    if (body.empty() || body == " ") {
        result.ok = true;
        return result;
    }
    std::string cleaned;
    std::string_view text = body;
    if (foundation::isValidUtf8(body)) {
        cleaned = removeControlAndFormatCharacters(body);
        text = cleaned;
    }
    auto value = foundation::JsonText::parse(text, &result.error);
    if (!value) return result;
    result.value = std::move(*value);
    // A scalar top level such as "42" parses but is refused, and value is reset so the caller sees
    // null with ok false.
    if (!result.value.is_object() && !result.value.is_array()) {
        result.value = nullptr;
        result.error = "the top level is neither an object nor an array";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace net::JsonBody
