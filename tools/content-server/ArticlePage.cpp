/*
 * Builds an article page as one HTML string with its styles inline. html() passes every catalogue
 * text through escape() before it goes into the markup, and takes both picture addresses from the
 * image base URL plus Catalogue's path builders. The page comes out the same for the same
 * headline, base URL and next headline.
 */
#include "tools/content-server/ArticlePage.h"

namespace contentserver {

namespace {

// The whole stylesheet is put inline in each page's head, so the page needs no second request for
// styles.
const char kStyles[] =
    "body{margin:0;padding:14px 16px 24px;font-size:17px;line-height:1.7;color:#333;background:#fff}"
    "h1{font-size:22px;line-height:1.4;margin:4px 0 8px;color:#182a35}"
    ".byline{color:#999;font-size:13px;margin:0 0 14px}"
    ".byline .type{color:#f76151;margin-right:8px}"
    "figure{margin:12px 0}figure img{width:100%}figcaption{color:#999;font-size:13px;text-align:center}"
    "blockquote{margin:14px 0;padding:6px 12px;border-left:4px solid #f76151;background:#f6f6f6;color:#555}"
    "ul{margin:10px 0;padding-left:22px}li{margin:4px 0}"
    ".source{color:#999;font-size:13px}.next{margin-top:18px;font-size:15px}";

// Wraps one escaped paragraph. The body halves and the quote all use it, so every paragraph text
// is escaped the same way.
std::string paragraph(const std::string& text) { return "<p>" + ArticlePage::escape(text) + "</p>\n"; }

std::string figure(const std::string& src, const std::string& caption)
{
    // The caption is escaped here. The address is inserted as given, and callers build it from the
    // base URL and a catalogue path.
    return "<figure><img src=\"" + src + "\" alt=\"\">\n<figcaption>" + ArticlePage::escape(caption) +
           "</figcaption></figure>\n";
}

} // namespace

// Replaces the four characters that could end a text or a double-quoted attribute value. Every
// other byte, including the bytes of UTF-8 sequences, is copied unchanged.
std::string ArticlePage::escape(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string ArticlePage::html(const Headline& headline, const std::string& imageBaseURL, const Headline* next)
{
    std::string title = escape(headline.title);
    std::string page = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>" + title + "</title><style>" + kStyles + "</style></head><body>\n"
                       "<h1>" + title + "</h1>\n"
                       "<p class=\"byline\"><span class=\"type\">" + escape(headline.type) + "</span>" +
                       escape(headline.source) + " · " + escape(headline.createTime) + " · 浏览" +
                       std::to_string(headline.popularity) + "次</p>\n";
    // The lead picture is the 640x360 article picture that Catalogue::newsImageSpec describes for
    // the "article" kind.
    page += "<img src=\"" + imageBaseURL + Catalogue::articlePicturePath(headline.id) + "\" alt=\"\">\n";
    const auto& paragraphs = headline.paragraphs;
    // The first half, rounded up, comes before the quote and the key points. With five paragraphs,
    // indices 0 to 2 go first and 3 to 4 follow the second picture. With one paragraph, it all
    // goes first.
    std::size_t half = (paragraphs.size() + 1) / 2;
    for (std::size_t i = 0; i < half; ++i) page += paragraph(paragraphs[i]);
    // The quote repeats the last paragraph, so that text appears twice whenever there are two or
    // more paragraphs. With no paragraphs, the quote is left out.
    if (!paragraphs.empty()) page += "<blockquote>" + paragraph(paragraphs.back()) + "</blockquote>\n";
    page += "<ul><li>类别：" + escape(headline.type) + "</li><li>来源：" + escape(headline.source) +
            "</li><li>发布时间：" + escape(headline.createTime) + "</li></ul>\n";
    // The second picture is the large 800x500 headline picture. Its caption is the raw title,
    // which figure() escapes.
    page += figure(imageBaseURL + Catalogue::headlinePicturePath(headline.id), headline.title);
    for (std::size_t i = half; i < paragraphs.size(); ++i) page += paragraph(paragraphs[i]);
    // The address is only shown as text, not linked. Escaping it turns the "&" between its query
    // parameters into "&amp;".
    std::string address = imageBaseURL + Catalogue::articlePath(headline.id) + "?from=news&share=timeline";
    page += "<p class=\"source\">原文地址：" + escape(address) + "</p>\n";
    if (next) {
        // The link is a path on the article host itself, without the base URL. Relative resolution
        // in the browser keeps the reader on this host.
        page += "<p class=\"next\">下一篇：<a href=\"" + Catalogue::articlePath(next->id) + "\">" + escape(next->title) +
                "</a></p>\n";
    }
    page += "</body></html>\n";
    return page;
}

} // namespace contentserver
