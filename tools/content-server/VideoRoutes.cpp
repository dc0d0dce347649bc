/*
 * Answers the JSON endpoints that list game videos, anime series and their episodes from the
 * catalogue. install binds each path to a const member handler through a lambda that captures
 * this, so the object and its catalogue must outlive the server. Each handler reads its numeric
 * query values into a QueryCheck, then calls checkApp, which compares the fixed values of the game
 * or the anime feed and the imei; on failure the response already holds a 400 or 403 and the
 * handler returns. Lists are paged with Answer::slice and shaped by JsonShapes with m_baseURL as
 * the prefix of their links.
 */
#include "tools/content-server/VideoRoutes.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/JsonShapes.h"

namespace contentserver {

namespace {

// The three fixed query values of one app; checkApp compares "appname", "pkgname" and
// "versionname" against them.
struct AppValues {
    const char* appName;
    const char* packageName;
    const char* version;
};

// The game videos and the anime videos come from two different apps' feeds, each with its own values.
const AppValues kGameApp{"玩家宝典视频", "com.nordvale.playclips", "1.0.2"};
const AppValues kAnimeApp{"柚柚漫画", "com.nordvale.toonbox", "1.3.3"};

} // namespace

// The catalogue is held by reference, not copied, while the base URL and device ids are moved in
// and owned.
VideoRoutes::VideoRoutes(const Catalogue& catalogue, std::string baseURL, DeviceIds deviceIds)
    : m_catalogue(catalogue)
    , m_baseURL(std::move(baseURL))
    , m_deviceIds(std::move(deviceIds))
{
}

void VideoRoutes::install(RouteTable& table) const
{
    // Wraps a member-function pointer in a route handler that captures this and the pointer; table
    // is captured by reference only while install runs.
    auto route = [&](const char* path, void (VideoRoutes::*handler)(const httplib::Request&, httplib::Response&) const) {
        table.get(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
            (this->*handler)(request, response);
        });
    };
    route("/api/mh/getGameVideoRanking.php", &VideoRoutes::gameRanking);
    route("/api/mh/getGameVideoInfo.php", &VideoRoutes::gameInfo);
    // "getVideoClassification" lists anime series and "getVideo" lists the episodes of one series.
    route("/api/mh/getVideoClassification.php", &VideoRoutes::animeSeries);
    route("/api/mh/getVideo.php", &VideoRoutes::episodes);
}

// game picks kGameApp, otherwise kAnimeApp. A bad app value answers 400 with the query's problem;
// a non-empty expectedImei that differs from the sent one answers 403 with the sent value.
bool VideoRoutes::checkApp(QueryCheck& query, httplib::Response& response, bool game, const std::string& expectedImei)
{
    const AppValues& app = game ? kGameApp : kAnimeApp;
    query.expect("appname", app.appName);
    query.expect("pkgname", app.packageName);
    // Read even when no value is expected, because the key must always be sent.
    std::string imei = query.text("imei");
    query.expect("versionname", app.version);
    if (!query.ok()) {
        Answer::problem(response, 400, query.problem());
        return false;
    }
    // An empty expected value accepts any imei.
    if (!expectedImei.empty() && imei != expectedImei) {
        Answer::problem(response, 403, "unknown imei: " + imei);
        return false;
    }
    return true;
}

void VideoRoutes::gameRanking(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long page = query.number("page");
    long long limit = query.number("limit");
    long long type = query.number("type");
    if (!checkApp(query, response, true, m_deviceIds.videoList))
        return;
    // Types of 100 or more give an empty list without asking the catalogue, which keeps large
    // values from being narrowed to int.
    auto videos = type < 100 ? m_catalogue.gameRanking(static_cast<int>(type)) : std::vector<const GameVideo*>();
    auto shape = [this](const GameVideo& video) { return JsonShapes::gameVideo(video, m_baseURL); };
    Answer::json(response, JsonShapes::list(Answer::slice(videos, page, limit), shape));
}

void VideoRoutes::gameInfo(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long id = query.number("id");
    long long page = query.number("page");
    long long limit = query.number("limit");
    if (!checkApp(query, response, true, m_deviceIds.videoInfo))
        return;
    // Ids of 1000000 or more count as unknown, and an unknown video answers an empty JSON object,
    // not 404.
    const GameVideo* video = id < 1000000 ? m_catalogue.gameVideo(static_cast<int>(id)) : nullptr;
    if (!video)
        return Answer::json(response, JsonShapes::Json::object());
    // The video itself, with its related videos under "chapter".
    auto shape = [this](const GameVideo& related) { return JsonShapes::gameVideo(related, m_baseURL); };
    JsonShapes::Json answer = JsonShapes::gameVideo(*video, m_baseURL);
    // The related videos are paged by the request's page and limit, while the video itself is
    // always whole.
    answer["chapter"] = JsonShapes::list(Answer::slice(m_catalogue.relatedVideos(video->id), page, limit), shape);
    Answer::json(response, answer);
}

void VideoRoutes::animeSeries(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long page = query.number("page");
    long long limit = query.number("limit");
    if (!checkApp(query, response, false, m_deviceIds.videoList))
        return;
    // Pointers to every series, so that slice pages them like the other lists.
    std::vector<const AnimeSeries*> all;
    for (const AnimeSeries& series : m_catalogue.animeSeries())
        all.push_back(&series);
    auto shape = [this](const AnimeSeries& series) { return JsonShapes::series(series, m_baseURL); };
    Answer::json(response, JsonShapes::list(Answer::slice(all, page, limit), shape));
}

void VideoRoutes::episodes(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long id = query.number("id");
    long long page = query.number("page");
    long long limit = query.number("limit");
    if (!checkApp(query, response, false, m_deviceIds.videoList))
        return;
    // An unknown or overlong id still answers 200, with an empty array.
    const AnimeSeries* series = id < 1000000 ? m_catalogue.series(static_cast<int>(id)) : nullptr;
    JsonShapes::Json answer = JsonShapes::Json::array();
    if (series) {
        std::vector<const Episode*> all;
        for (const Episode& episode : series->episodes)
            all.push_back(&episode);
        // Only the paged episodes are shaped, each together with its series.
        for (const Episode* episode : Answer::slice(all, page, limit))
            answer.push_back(JsonShapes::episode(*series, *episode, m_baseURL));
    }
    Answer::json(response, answer);
}

} // namespace contentserver
