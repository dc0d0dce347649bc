#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/RouteTable.h"

#include <string>

namespace contentserver {

// The headline and wallpaper lists of the news tab.
class NewsRoutes {
public:
    NewsRoutes(const Catalogue& catalogue, std::string baseURL);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

private:
    void headlines(const httplib::Request& request, httplib::Response& response) const;
    void wallpapers(const httplib::Request& request, httplib::Response& response) const;

    const Catalogue& m_catalogue;
    std::string m_baseURL;
};

} // namespace contentserver
