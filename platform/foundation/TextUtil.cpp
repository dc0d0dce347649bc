/*
 * Text helpers for parsing integers, encoding and decoding URL query values, filling placeholders
 * and checking UTF-8, each a pure function of its input. fillTemplate and fillText share one
 * scanner, fillOnce, and differ only in whether values are percent-encoded first. isValidUtf8 and
 * validUtf8 share characterLength, which decides at each byte whether a whole well-formed
 * character starts there.
 */
#include "platform/foundation/TextUtil.h"

#include <cctype>
#include <limits>
#include <vector>

namespace foundation {

std::int64_t integerValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (!negative) {
            // Digits build upward while positive and downward while negative, so kMin, whose
            // magnitude exceeds kMax, can be reached. The check runs before the multiply, so no
            // step overflows: "99999999999999999999" returns kMax.
            if (value > (kMax - digit) / 10) return kMax;
            value = value * 10 + digit;
        } else {
            // Division truncates toward zero, so (kMin + digit) / 10 is the smallest value that
            // can still take this digit; "-9223372036854775808" parses exactly, and any further
            // digit returns kMin.
            if (value < (kMin + digit) / 10) return kMin;
            value = value * 10 - digit;
        }
    }
    return value;
}

std::string percentEncodeQueryValue(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view value)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out.push_back(value[i]);
            continue;
        }
        // Both hex digits must be present: for "%4" at the end, i + 2 is not below the size, so
        // decoding fails instead of reading past the text.
        int high = i + 2 < value.size() ? digit(value[i + 1]) : -1;
        int low = high >= 0 ? digit(value[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

namespace {

// Walks the template once; at each position the first placeholder that matches is replaced,
// so text inserted for one placeholder is never searched for another.
std::string fillOnce(std::string_view templ, const std::vector<std::pair<std::string_view, std::string>>& values)
{
    std::string out;
    out.reserve(templ.size());
    std::size_t i = 0;
    while (i < templ.size()) {
        bool replaced = false;
        // Placeholders are tried in the order given, so when one word is a prefix of another the
        // longer must come first: with "id" listed before "idx", the text "idx" becomes id's value
        // followed by "x".
        for (auto& [word, value] : values) {
            if (templ.substr(i, word.size()) == word) {
                out += value;
                i += word.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(templ[i++]);
    }
    return out;
}

} // namespace

std::string fillTemplate(std::string_view templ,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::vector<std::pair<std::string_view, std::string>> encoded;
    // An empty word would match at every position without advancing, so fillOnce would never
    // finish; such pairs are dropped.
    for (auto& [word, value] : values)
        if (!word.empty()) encoded.emplace_back(word, percentEncodeQueryValue(value));
    return fillOnce(templ, encoded);
}

std::string fillText(std::string_view templ, std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    std::vector<std::pair<std::string_view, std::string>> plain;
    for (auto& [word, value] : values)
        if (!word.empty()) plain.emplace_back(word, std::string(value));
    return fillOnce(templ, plain);
}

namespace {

// The length of the well-formed UTF-8 character at `i`, or 0 when no such character starts there.
std::size_t characterLength(std::string_view bytes, std::size_t i)
{
    auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > bytes.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        auto cc = static_cast<unsigned char>(bytes[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinForLength holds, by length, the smallest code point that needs that many bytes: C0 80
    // decodes to 0, below 0x80, so it is rejected as overlong.
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = characterLength(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string validUtf8(std::string_view bytes)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len = characterLength(bytes, i);
        // Only the one byte is replaced, and the scan resumes at the next, so a truncated
        // three-byte character E2 82 at the end becomes two U+FFFD, one per byte.
        if (len == 0) {
            out += kReplacement;
            ++i;
        } else {
            out += bytes.substr(i, len);
            i += len;
        }
    }
    return out;
}

} // namespace foundation
