/*
 * Registers the article host's two routes. One renders a headline's page from the id captured in
 * its path, and the other answers with one of two faulty pictures. The handlers capture this
 * object, which holds a reference to the catalogue.
 */
#include "tools/content-server/ArticleRoutes.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/ArticlePage.h"
#include "tools/content-server/FaultyPictures.h"

namespace contentserver {

ArticleRoutes::ArticleRoutes(const Catalogue& catalogue, std::string imageBaseURL)
    : m_catalogue(catalogue)
    , m_imageBaseURL(std::move(imageBaseURL))
{
}

void ArticleRoutes::install(RouteTable& table) const
{
    // The pattern has the same shape as Catalogue::articlePath, so the "next" links on article
    // pages resolve to this route.
    table.get(R"(/index\.php/Index/zxdetail1/id/([0-9]{1,9})\.html)", [this](const httplib::Request& request, httplib::Response& response) {
        // The pattern allows at most nine digits, so std::stoi always fits the value in an int. An
        // id with no headline gets the HTML 404 page.
        const Headline* headline = m_catalogue.headline(std::stoi(request.matches[1].str()));
        if (!headline)
            return Answer::notFound(response);
        Answer::page(response, html(*headline));
    });
    // The pictures hostile articles name, for the fault tests.
    table.get(R"(/hostile-pictures/(small|huge)/[0-9]{1,7}\.jpg)", [](const httplib::Request& request, httplib::Response& response) {
        // The folder name alone picks the picture. The number in the file name is matched but
        // never used.
        Answer::jpeg(response, request.matches[1].str() == "huge" ? FaultyPictures::huge() : FaultyPictures::small());
    });
}

std::string ArticleRoutes::html(const Headline& headline) const
{
    // Older articles have lower ids; the oldest has none after it.
    return ArticlePage::html(headline, m_imageBaseURL, m_catalogue.headline(headline.id - 1));
}

} // namespace contentserver
