#pragma once

#include "tools/content-server/Catalogue.h"
#include "tools/content-server/Fault.h"

#include <memory>
#include <optional>
#include <string>

namespace contentserver {

struct Options {
    unsigned seed = 1;
    // Device identifiers the video endpoints insist on; empty accepts any value (the key must be sent).
    std::string videoListImei {};
    std::string videoInfoImei {};
    // Where the video files are kept between starts; empty: VideoClips::defaultDirectory().
    std::string videoDirectory {};
    // A comic the catalogue must hold under this name and author (see CatalogueGenerator).
    std::optional<FeaturedComic> featured {};
};

// The local content server: every endpoint the app calls, answered from a generated catalogue, on
// 127.0.0.1 only, with the article pages on a second port. Tests set faults per path and read how
// often a path was asked for.
class ContentServer {
public:
    explicit ContentServer(Options options = {});
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds both ports (0: a free port) and starts serving; false when a port cannot be bound.
    bool start(int port = 0, int articlePort = 0);
    void stop();

    int port() const;
    int articlePort() const;
    std::string baseURL() const;     // "http://127.0.0.1:PORT"
    std::string articleHost() const; // "http://127.0.0.1:ARTICLEPORT"

    // A fault for a path without its query, e.g. "/api/mh/getCartoonInfo.php", or for every path
    // a "prefix*" begins ("/img/*"); it stays until cleared.
    void setFault(const std::string& path, Fault fault);
    void clearFaults();

    // GET requests seen for a path, with any query, since the start or the last reset.
    int requestCount(const std::string& path) const;
    // The full target (path and query, as sent) of the latest GET for a path; empty when none came.
    std::string lastTarget(const std::string& path) const;
    void resetCounts();

    const Catalogue& catalogue() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace contentserver
