#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/RouteTable.h"
#include "tools/content-server/VideoClips.h"

namespace contentserver {

// Serves the video file of every game video and anime episode the catalogue lists, as "video/mp4",
// answering range requests so that a player can seek; unknown videos answer 404.
class VideoFileRoutes {
public:
    static constexpr const char* kVideoContentType = "video/mp4";

    VideoFileRoutes(const Catalogue& catalogue, VideoClips& clips);

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table) const;

private:
    void serve(httplib::Response& response, int clip) const;

    const Catalogue& m_catalogue;
    VideoClips& m_clips;
};

} // namespace contentserver
