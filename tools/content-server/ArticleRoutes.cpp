#include "tools/content-server/ArticleRoutes.h"

#include "tools/content-server/Answer.h"

namespace contentserver {

namespace {

std::string escapeHtml(const std::string& text)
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

} // namespace

ArticleRoutes::ArticleRoutes(const Catalogue& catalogue, std::string imageBaseURL)
    : m_catalogue(catalogue)
    , m_imageBaseURL(std::move(imageBaseURL))
{
}

void ArticleRoutes::install(RouteTable& table) const
{
    table.get(R"(/index\.php/Index/zxdetail1/id/([0-9]{1,9})\.html)", [this](const httplib::Request& request, httplib::Response& response) {
        const Headline* headline = m_catalogue.headline(std::stoi(request.matches[1].str()));
        if (!headline)
            return Answer::notFound(response);
        Answer::page(response, html(*headline));
    });
}

std::string ArticleRoutes::html(const Headline& headline) const
{
    std::string title = escapeHtml(headline.title);
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>" + title + "</title>"
                       "<style>body{margin:12px;font-size:16px;line-height:1.6;color:#333}h1{font-size:20px}"
                       ".meta{color:#999;font-size:13px}img{width:100%}</style></head><body>\n"
                       "<h1>" + title + "</h1>\n"
                       "<p class=\"meta\">" + escapeHtml(headline.source) + " " + escapeHtml(headline.createTime) + "</p>\n"
                       "<img src=\"" + m_imageBaseURL + Catalogue::articlePicturePath(headline.id) + "\" alt=\"\">\n";
    for (const std::string& paragraph : headline.paragraphs)
        page += "<p>" + escapeHtml(paragraph) + "</p>\n";
    page += "</body></html>\n";
    return page;
}

} // namespace contentserver
