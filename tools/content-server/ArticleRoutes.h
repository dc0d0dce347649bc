#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/RouteTable.h"

#include <string>

namespace contentserver {

// The article pages of the headlines, served on the second port as the article host. Their pictures
// come from the content server's own address.
class ArticleRoutes {
public:
    ArticleRoutes(const Catalogue& catalogue, std::string imageBaseURL);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

    // The HTML page of a headline's article.
    std::string html(const Headline& headline) const;

private:
    const Catalogue& m_catalogue;
    std::string m_imageBaseURL;
};

} // namespace contentserver
