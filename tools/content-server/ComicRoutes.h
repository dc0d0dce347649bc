#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/QueryCheck.h"
#include "tools/content-server/RouteTable.h"

#include <string>

namespace contentserver {

// The comic endpoints: home page, the section and category lists, search, detail and chapter pages.
class ComicRoutes {
public:
    ComicRoutes(const Catalogue& catalogue, std::string baseURL);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

private:
    void homePage(const httplib::Request& request, httplib::Response& response) const;
    void boutique(const httplib::Request& request, httplib::Response& response) const;
    void ranking(const httplib::Request& request, httplib::Response& response) const;
    void newest(const httplib::Request& request, httplib::Response& response) const;
    void category(const httplib::Request& request, httplib::Response& response) const;
    void search(const httplib::Request& request, httplib::Response& response) const;
    void detail(const httplib::Request& request, httplib::Response& response) const;
    void chapterPages(const httplib::Request& request, httplib::Response& response) const;

    // Answers one page of comics, after checking the paging values and the platform.
    void answerComics(QueryCheck& query, httplib::Response& response, const std::vector<const Comic*>& comics) const;

    const Catalogue& m_catalogue;
    std::string m_baseURL;
};

} // namespace contentserver
