/*
 * Builds each hostile article as one HTML page: a fixed head and heading, then a body chosen by
 * the kind, with `count` giving the nesting depth, the number of pictures or the megabytes of
 * text. A count of zero gives an empty body for every kind, and the Normal kind always gives an
 * empty one.
 */
#include "tools/content-server/HostileArticle.h"

namespace contentserver {

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::string repeated(const std::string& text, int count)
{
    std::string result;
    // Reserves the exact final size; a count of 0 gives an empty string.
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

std::string pictures(const std::string& size, int count)
{
    std::string body;
    for (int i = 0; i < count; ++i) {
        // pictures("small", 2) gives two tags, with src "/hostile-pictures/small/0.jpg" and then
        // "/hostile-pictures/small/1.jpg".
        body += "<img src=\"" + std::string(HostileArticle::kPicturesPath) + size + "/" + std::to_string(i) + ".jpg\">";
    }
    return body;
}

std::string text(int megabytes)
{
    const std::string paragraph =
        "<p>漫画展今天在市中心开幕，来自各地的作者带来了新作，现场观众排起长队等候签名，主办方表示明年还会扩大规模。</p>\n";
    std::string body;
    // Whole paragraphs are appended until the target is reached, so the text overshoots megabytes
    // × 1 MiB by less than one paragraph, which the reserve below allows for.
    std::size_t bytes = static_cast<std::size_t>(megabytes) * kMegabyte;
    body.reserve(bytes + paragraph.size());
    while (body.size() < bytes) body += paragraph;
    return body;
}

std::string bodyOf(Fault::Article kind, int count)
{
    switch (kind) {
    case Fault::Article::NestedTables:
        // count 2 gives <table><tr><td><table><tr><td>, then the text, then two closing sets.
        return repeated("<table><tr><td>", count) + "深处的文字" + repeated("</td></tr></table>", count);
    case Fault::Article::NestedDivs: return repeated("<div>", count) + "深处的文字" + repeated("</div>", count);
    case Fault::Article::Pictures: return pictures("small", count);
    case Fault::Article::HugePictures: return pictures("huge", count);
    case Fault::Article::Text: return text(count);
    // An ordinary article has no hostile body, so it gets only the shared head.
    case Fault::Article::Normal: break;
    }
    return {};
}

} // namespace

std::string HostileArticle::html(Fault::Article kind, int count)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>hostile</title></head><body>\n<h1>文章</h1>\n" +
           bodyOf(kind, count) + "\n</body></html>\n";
}

} // namespace contentserver
