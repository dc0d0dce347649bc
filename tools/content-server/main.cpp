// content-server: the local content server with the generated demo catalogue.
//
// Usage:
//   content-server [--port N] [--article-port N] [--seed N] [--featured NAME/AUTHOR]
//                  [--featured-pages N] [--fault PATH=KIND[:VALUE],...]...
//
//   --port N          port of the content server on 127.0.0.1 (default 18080; 0 picks a free port)
//   --article-port N  port of the article host on 127.0.0.1 (default 18081; 0 picks a free port)
//   --seed N          seed of the generated catalogue (default 1); the same seed gives the same data
//   --featured N/A    a comic of the home page's first section (one with a few chapters) is named
//                     N and written by A, so scripts can find it by what they asked for
//   --featured-pages N  each chapter of that comic has N ordinary pages (with --featured)
//   --fault F         answers a path badly, for tests: "/api/mh/getCartoonInfo.php=stall",
//                     "/img/*=huge-image", "/api/mh/getBoutique.php=status:500,truncated"; the kinds
//                     are listed in FaultArgument.h
//
// On start it prints the two addresses, for example:
//   content-server listening on http://127.0.0.1:18080
//   article host http://127.0.0.1:18081
// Point the app's settings "serverBaseURL" and "articleHost" at them. The server binds the loopback
// address only and runs until it receives SIGINT or SIGTERM.
//
// Endpoints (all GET; JSON answers have the content type "text/html", pictures "image/jpeg"):
//   /api/mh/getCartoonHomePage.php?appname=...&os=ios           home page object
//   /api/mh/getBoutique.php?page=P&limit=L&os=ios               featured comics
//   /api/mh/getCartoonRankingMore.php?type=T&page=P&limit=L&os=ios  rankings, types 1 to 4
//   /api/mh/getCartoonNew.php?page=P&limit=L&os=ios             newest comics
//   /api/mh/getClassificationCartoon.php?id=C&page=P&limit=L&os=ios  comics of a category
//   /api/mh/getSearchCartoon.php?key=K&page=P&limit=L&os=ios    search by name or author
//   /api/mh/getCartoonInfo.php?id=I&os=ios                      comic detail with its chapters
//   /api/mh/getCartoonChapter.php?number=N&page=P&id=I&limit=L&os=ios  page images of a chapter
//   /api/mh/getConsultation.php?page=P&limit=L&os=ios           headlines
//   /api/mh/getCartoonWallpaper.php?id=C&page=P&limit=L&os=ios  wallpapers
//   /api/mh/getGameVideoRanking.php, getGameVideoInfo.php, getVideoClassification.php, getVideo.php
//                                                               game and anime videos
//   /img/...jpg                                                 covers, banners, pages, wallpapers, ...
//   /video/game/<id>.mp4, /video/anime/<series>/<episode>.mp4   video files (range requests answered);
//                                                               made with ffmpeg on first use and kept in
//                                                               $LUMEKO_VIDEO_CACHE or ~/.cache/lumeko-content-server
//   article host: /index.php/Index/zxdetail1/id/<newsId>.html   article pages
//   /oauth/qq/..., /oauth/sina/...                              test sign-in provider (authorize, token,
//                                                               userinfo, avatar.jpg); client ids 101000001
//                                                               (qq) and 3000000001 (sina)

#include "tools/content-server/ContentServer.h"
#include "tools/content-server/FaultArgument.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kDefaultPort = 18080;
constexpr int kDefaultArticlePort = 18081;
constexpr long kMostFeaturedPages = 1000;

struct Arguments {
    int port = kDefaultPort;
    int articlePort = kDefaultArticlePort;
    unsigned seed = 1;
    std::optional<contentserver::FeaturedComic> featured;
    int featuredPages = 0;
    std::vector<std::pair<std::string, contentserver::Fault>> faults;
};

bool parseNumber(const char* text, long max, long& out)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > max)
        return false;
    out = value;
    return true;
}

// "NAME/AUTHOR", both parts non-empty.
std::optional<contentserver::FeaturedComic> parseFeatured(const std::string& text)
{
    auto slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size())
        return std::nullopt;
    return contentserver::FeaturedComic{text.substr(0, slash), text.substr(slash + 1)};
}

bool parseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        long value = 0;
        if (i + 1 >= argc)
            return false;
        const char* text = argv[++i];
        if (name == "--port" && parseNumber(text, 65535, value))
            arguments.port = static_cast<int>(value);
        else if (name == "--article-port" && parseNumber(text, 65535, value))
            arguments.articlePort = static_cast<int>(value);
        else if (name == "--seed" && parseNumber(text, 4294967295L, value))
            arguments.seed = static_cast<unsigned>(value);
        else if (auto featured = name == "--featured" ? parseFeatured(text) : std::nullopt)
            arguments.featured = std::move(featured);
        else if (name == "--featured-pages" && parseNumber(text, kMostFeaturedPages, value) && value > 0)
            arguments.featuredPages = static_cast<int>(value);
        else if (auto fault = name == "--fault" ? contentserver::FaultArgument::parse(text) : std::nullopt)
            arguments.faults.push_back(std::move(*fault));
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: content-server [--port N] [--article-port N] [--seed N] [--featured NAME/AUTHOR] "
                             "[--featured-pages N] [--fault PATH=KIND]...\n");
        return 2;
    }
    if (arguments.featuredPages > 0) {
        if (!arguments.featured) {
            std::fprintf(stderr, "content-server: --featured-pages needs --featured\n");
            return 2;
        }
        arguments.featured->chapterPages = arguments.featuredPages;
    }

    // Block the stop signals before any server thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    contentserver::ContentServer server(contentserver::Options{.seed = arguments.seed, .featured = arguments.featured});
    for (auto& [path, fault] : arguments.faults)
        server.setFault(path, std::move(fault));
    if (!server.start(arguments.port, arguments.articlePort)) {
        std::fprintf(stderr, "content-server: cannot bind 127.0.0.1:%d and 127.0.0.1:%d\n", arguments.port, arguments.articlePort);
        return 1;
    }
    std::printf("content-server listening on %s\n", server.baseURL().c_str());
    std::printf("article host %s\n", server.articleHost().c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
