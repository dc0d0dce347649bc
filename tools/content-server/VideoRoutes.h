#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/QueryCheck.h"
#include "tools/content-server/RouteTable.h"

#include <string>

namespace contentserver {

// What the video endpoints expect of the device identifier: the key must always be sent; a
// non-empty expected value must also match.
struct DeviceIds {
    std::string videoList;
    std::string videoInfo;
};

// The game-video and anime-video endpoints (the video files are VideoFileRoutes').
class VideoRoutes {
public:
    VideoRoutes(const Catalogue& catalogue, std::string baseURL, DeviceIds deviceIds);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

private:
    void gameRanking(const httplib::Request& request, httplib::Response& response) const;
    void gameInfo(const httplib::Request& request, httplib::Response& response) const;
    void animeSeries(const httplib::Request& request, httplib::Response& response) const;
    void episodes(const httplib::Request& request, httplib::Response& response) const;

    // Checks the fixed app values of a request; false when the answer is already an error.
    static bool checkApp(QueryCheck& query, httplib::Response& response, bool game, const std::string& expectedImei);

    const Catalogue& m_catalogue;
    std::string m_baseURL;
    DeviceIds m_deviceIds;
};

} // namespace contentserver
