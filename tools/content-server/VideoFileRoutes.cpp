#include "tools/content-server/VideoFileRoutes.h"

#include "tools/content-server/Answer.h"

#include <cstdlib>

namespace contentserver {

namespace {

// The digits of a path part; -1 for an overlong number, which names no video.
int number(const std::string& digits)
{
    return digits.size() > 7 ? -1 : std::atoi(digits.c_str());
}

} // namespace

VideoFileRoutes::VideoFileRoutes(const Catalogue& catalogue, VideoClips& clips)
    : m_catalogue(catalogue)
    , m_clips(clips)
{
}

void VideoFileRoutes::install(RouteTable& table) const
{
    table.get(R"(/video/game/(\d+)\.mp4)", [this](const httplib::Request& request, httplib::Response& response) {
        const GameVideo* video = m_catalogue.gameVideo(number(request.matches[1].str()));
        if (!video)
            return Answer::notFound(response);
        serve(response, VideoClips::clipForGameVideo(video->id));
    });
    table.get(R"(/video/anime/(\d+)/(\d+)\.mp4)", [this](const httplib::Request& request, httplib::Response& response) {
        const AnimeSeries* series = m_catalogue.series(number(request.matches[1].str()));
        int episode = number(request.matches[2].str());
        if (!series || episode < 1 || episode > static_cast<int>(series->episodes.size()))
            return Answer::notFound(response);
        serve(response, VideoClips::clipForEpisode(series->episodes[static_cast<std::size_t>(episode - 1)].id));
    });
}

void VideoFileRoutes::serve(httplib::Response& response, int clip) const
{
    std::shared_ptr<const std::string> bytes = m_clips.bytes(clip);
    if (!bytes)
        return Answer::notFound(response);
    response.set_header("Accept-Ranges", "bytes");
    // The status is left to the HTTP library: it answers 206 with the requested ranges cut out of
    // the whole body, or 200 with all of it.
    response.set_content(*bytes, kVideoContentType);
}

} // namespace contentserver
