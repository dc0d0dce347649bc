/*
 * Turns a command-line fault description into a path and a Fault. parse splits the text at its
 * first '=', splits the rest at commas and each item at its first colon, and hands each kind and
 * value to apply. apply looks the kind up in a fixed table of setters. Each setter checks its
 * value as a flag, a number or a text and then writes the matching Fault fields. A single rejected
 * item rejects the whole text.
 */
#include "tools/content-server/FaultArgument.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace contentserver {

namespace {

constexpr double kMegabyte = 1024 * 1024;
// Deeper than any parser should follow, shallow enough to stay a small answer.
constexpr double kMaxNesting = 10'000'000;
constexpr double kMaxHugeJsonMegabytes = 1024;
constexpr double kMaxArticlePictures = 1'000'000;

// Accepts only text that strtod consumes entirely and that gives a finite value from 0 to max; for
// example "2.5" gives 2.5, while "2s" and "-1" give nothing.
std::optional<double> number(const std::string& text, double max)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (*end || !std::isfinite(value) || value < 0 || value > max)
        return std::nullopt;
    return value;
}

using Setter = std::function<bool(const std::string& value, Fault& fault)>;

// A flag takes no value: "drop" is accepted and "drop:1" is rejected.
Setter flag(std::function<void(Fault&)> set)
{
    return [set = std::move(set)](const std::string& value, Fault& fault) {
        if (!value.empty())
            return false;
        set(fault);
        return true;
    };
}

// Values outside 0..max are rejected, not clamped.
Setter numeric(double max, std::function<void(Fault&, double)> set)
{
    return [max, set = std::move(set)](const std::string& value, Fault& fault) {
        auto parsed = number(value, max);
        if (!parsed)
            return false;
        set(fault, *parsed);
        return true;
    };
}

// Text kinds must carry a value, so "redirect" alone is rejected.
Setter text(std::function<void(Fault&, const std::string&)> set)
{
    return [set = std::move(set)](const std::string& value, Fault& fault) {
        if (value.empty())
            return false;
        set(fault, value);
        return true;
    };
}

// The count is cut to an int and serves as the depth, the picture count or the megabytes,
// depending on the article kind.
Setter article(Fault::Article kind, double max)
{
    return numeric(max, [kind](Fault& f, double v) {
        f.article = kind;
        f.articleCount = static_cast<int>(v);
    });
}

const std::map<std::string, Setter>& setters()
{
    // Built once on first use. The bounds keep the casts within range; for example huge-json:2
    // becomes 2 × 1048576 = 2097152 bytes.
    static const std::map<std::string, Setter> table = {
        {"status", numeric(999, [](Fault& f, double v) { f.status = static_cast<int>(v); })},
        {"content-type", text([](Fault& f, const std::string& v) { f.contentType = v; })},
        {"delay", numeric(3600, [](Fault& f, double v) { f.delaySeconds = v; })},
        {"redirect", text([](Fault& f, const std::string& v) { f.redirectTo = v; })},
        {"drop", flag([](Fault& f) { f.dropConnection = true; })},
        {"stall", flag([](Fault& f) { f.stall = true; })},
        {"control-characters", flag([](Fault& f) { f.controlCharacters = true; })},
        {"truncated", flag([](Fault& f) { f.body = Fault::Body::Truncated; })},
        {"not-json", flag([](Fault& f) { f.body = Fault::Body::NotJson; })},
        {"empty", flag([](Fault& f) { f.body = Fault::Body::Empty; })},
        {"blank", flag([](Fault& f) { f.body = Fault::Body::Blank; })},
        {"nested", numeric(kMaxNesting, [](Fault& f, double v) { f.nestedDepth = static_cast<int>(v); })},
        {"huge-json", numeric(kMaxHugeJsonMegabytes,
                          [](Fault& f, double v) { f.hugeJsonBytes = static_cast<std::size_t>(v * kMegabyte); })},
        {"huge-image", flag([](Fault& f) { f.picture = Fault::Picture::Huge; })},
        {"bomb-image", flag([](Fault& f) { f.picture = Fault::Picture::Bomb; })},
        {"garbage-image", flag([](Fault& f) { f.picture = Fault::Picture::Garbage; })},
        {"photo-png", flag([](Fault& f) { f.picture = Fault::Picture::PhotoPng; })},
        {"slow-body", numeric(1e9, [](Fault& f, double v) { f.bytesPerSecond = v; })},
        {"nested-tables", article(Fault::Article::NestedTables, kMaxNesting)},
        {"nested-divs", article(Fault::Article::NestedDivs, kMaxNesting)},
        {"many-pictures", article(Fault::Article::Pictures, kMaxArticlePictures)},
        {"huge-pictures", article(Fault::Article::HugePictures, kMaxArticlePictures)},
        {"huge-text", article(Fault::Article::Text, kMaxHugeJsonMegabytes)},
        {"url", text([](Fault& f, const std::string& v) { f.url = v; })},
    };
    return table;
}

} // namespace

std::optional<std::pair<std::string, Fault>> FaultArgument::parse(const std::string& text)
{
    auto equals = text.find('=');
    // The path must begin with '/'. A text such as "/x=" still passes here and fails below,
    // because its empty kind is unknown.
    if (equals == std::string::npos || equals == 0 || text.front() != '/')
        return std::nullopt;
    std::pair<std::string, Fault> result{text.substr(0, equals), Fault {}};
    std::string kinds = text.substr(equals + 1);
    // Testing start <= size gives a trailing comma one more, empty item, which apply rejects; for
    // example "/p=stall," fails.
    for (std::size_t start = 0; start <= kinds.size();) {
        std::size_t comma = kinds.find(',', start);
        if (comma == std::string::npos)
            comma = kinds.size();
        std::string item = kinds.substr(start, comma - start);
        std::size_t colon = item.find(':');
        // Only the first colon splits, so "content-type:a:b" gives the value "a:b"; without a
        // colon, substr(0, npos) keeps the whole item as the kind.
        std::string value = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        // Items apply in order, so a later kind that sets the same field wins; "truncated,empty"
        // leaves Body::Empty.
        if (!apply(item.substr(0, colon), value, result.second))
            return std::nullopt;
        start = comma + 1;
    }
    return result;
}

bool FaultArgument::apply(const std::string& kind, const std::string& value, Fault& fault)
{
    auto found = setters().find(kind);
    // Both an unknown kind and a rejected value give false.
    return found != setters().end() && found->second(value, fault);
}

} // namespace contentserver
