/*
 * Runs two loopback HTTP listeners, one for the app's API and image endpoints and one for article
 * pages, each on its own thread, over a catalogue generated once from the options. Impl keeps the
 * catalogue, image store, video clips, fault injector and request log for the server's whole life,
 * while the listeners and route objects are rebuilt on each start. Both route tables share the one
 * fault injector and log. start binds both ports, then installs routes whose base URLs carry the
 * bound ports, then listens. stop interrupts fault delays, stops the listeners, shuts down their
 * open connections and joins the threads.
 */
#include "tools/content-server/ContentServer.h"

#include "tools/content-server/ConnectionCloser.h"

#include "tools/content-server/ArticleRoutes.h"
#include "tools/content-server/CatalogueGenerator.h"
#include "tools/content-server/ComicRoutes.h"
#include "tools/content-server/FaultInjector.h"
#include "tools/content-server/HttpListener.h"
#include "tools/content-server/ImageRoutes.h"
#include "tools/content-server/ImageStore.h"
#include "tools/content-server/NewsRoutes.h"
#include "tools/content-server/OAuthRoutes.h"
#include "tools/content-server/RequestLog.h"
#include "tools/content-server/VideoFileRoutes.h"
#include "tools/content-server/VideoRoutes.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace contentserver {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(5);

std::string loopbackURL(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// A client that goes away mid-answer must not kill the process: the HTTP library writes without
// MSG_NOSIGNAL, so the default action of SIGPIPE would end tests and the demo alike.
void ignoreBrokenPipes()
{
    // The handler is only replaced while it is still the default, so a SIGPIPE handler the
    // embedding program set stays in place.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

// Waits until the listener thread is accepting, so that a stop() right after start() is not lost.
bool waitUntilRunning(const httplib::Server& server)
{
    // Polls every millisecond for at most kStartTimeout, five seconds.
    auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

struct ContentServer::Impl {
    // Members are built in declaration order, so the catalogue is generated from options before
    // images uses it; clips falls back to the default directory when none is given.
    explicit Impl(Options o)
        : options(std::move(o))
        , catalogue(CatalogueGenerator::generate(options.seed, options.featured))
        , images(catalogue)
        , clips(options.videoDirectory.empty() ? VideoClips::defaultDirectory() : std::filesystem::path(options.videoDirectory))
    {
    }

    Options options;
    Catalogue catalogue;
    ImageStore images;
    VideoClips clips;
    FaultInjector faults;
    RequestLog log;
    // The route handlers point into the route objects below, so those must stay alive for as long
    // as a listener can still call them.
    std::unique_ptr<HttpListener> server;
    std::unique_ptr<HttpListener> articleServer;
    std::thread serverThread;
    std::thread articleThread;
    std::unique_ptr<ComicRoutes> comicRoutes;
    std::unique_ptr<NewsRoutes> newsRoutes;
    std::unique_ptr<VideoRoutes> videoRoutes;
    std::unique_ptr<ImageRoutes> imageRoutes;
    std::unique_ptr<VideoFileRoutes> videoFileRoutes;
    std::unique_ptr<ArticleRoutes> articleRoutes;
    std::unique_ptr<OAuthRoutes> oauthRoutes;
    int port = 0;
    int articlePort = 0;

    void installRoutes()
    {
        // The base URL carries the bound port, so this must run after bindLoopback; with port 0
        // the real port is only known then.
        std::string base = loopbackURL(port);
        comicRoutes = std::make_unique<ComicRoutes>(catalogue, base);
        newsRoutes = std::make_unique<NewsRoutes>(catalogue, base);
        videoRoutes = std::make_unique<VideoRoutes>(catalogue, base, DeviceIds{options.videoListImei, options.videoInfoImei});
        imageRoutes = std::make_unique<ImageRoutes>(images);
        videoFileRoutes = std::make_unique<VideoFileRoutes>(catalogue, clips);
        articleRoutes = std::make_unique<ArticleRoutes>(catalogue, base);
        oauthRoutes = std::make_unique<OAuthRoutes>();

        // Both tables go through the same fault injector and request log, so faults and counts are
        // keyed by path across both ports.
        RouteTable table(*server, faults, log, base);
        comicRoutes->install(table);
        newsRoutes->install(table);
        videoRoutes->install(table);
        imageRoutes->install(table);
        videoFileRoutes->install(table);
        oauthRoutes->install(table);
        table.addNotFound();

        RouteTable articleTable(*articleServer, faults, log, loopbackURL(articlePort));
        articleRoutes->install(articleTable);
        articleTable.addNotFound();
    }
};

ContentServer::ContentServer(Options options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{
}

ContentServer::~ContentServer() { stop(); }

bool ContentServer::start(int port, int articlePort)
{
    // A second start first tears down the running servers; stop returns at once when none is
    // running.
    stop();
    ignoreBrokenPipes();
    Impl& impl = *m_impl;
    impl.server = std::make_unique<HttpListener>();
    impl.articleServer = std::make_unique<HttpListener>();
    impl.port = impl.server->bindLoopback(port);
    // The article port is only bound once the main port succeeded; -1 makes the check below fail
    // either way.
    impl.articlePort = impl.port > 0 ? impl.articleServer->bindLoopback(articlePort) : -1;
    if (impl.port <= 0 || impl.articlePort <= 0) {
        impl.server.reset();
        impl.articleServer.reset();
        // Both listeners are dropped and the ports zeroed, so port() reads 0 after a failed start.
        impl.port = impl.articlePort = 0;
        return false;
    }
    impl.installRoutes();
    // Clears the interrupted flag a previous stop left set; without this, every delay and stall
    // would end at once.
    impl.faults.allowDelays();
    // Each thread gets the raw listener pointer, and the listener outlives the thread because stop
    // joins before it resets the pointer.
    impl.serverThread = std::thread([server = impl.server.get()] { server->listen_after_bind(); });
    impl.articleThread = std::thread([server = impl.articleServer.get()] { server->listen_after_bind(); });
    if (!waitUntilRunning(*impl.server) || !waitUntilRunning(*impl.articleServer)) {
        stop();
        return false;
    }
    return true;
}

void ContentServer::stop()
{
    Impl& impl = *m_impl;
    if (!impl.server)
        return;
    // Delays are interrupted first, so that handlers sleeping in a delay, stall or trickle return
    // and the listener threads can finish.
    impl.faults.interruptDelays();
    impl.server->stop();
    impl.articleServer->stop();
    // Shuts down kept-alive connections that are idle or still being served, so the joins below
    // need not wait for them to time out.
    ConnectionCloser::closeAllConnections(impl.port);
    ConnectionCloser::closeAllConnections(impl.articlePort);
    if (impl.serverThread.joinable())
        impl.serverThread.join();
    if (impl.articleThread.joinable())
        impl.articleThread.join();
    // Only the listeners are released; the route objects stay until the next start replaces them.
    impl.server.reset();
    impl.articleServer.reset();
}

int ContentServer::port() const { return m_impl->port; }
int ContentServer::articlePort() const { return m_impl->articlePort; }
std::string ContentServer::baseURL() const { return loopbackURL(m_impl->port); }
std::string ContentServer::articleHost() const { return loopbackURL(m_impl->articlePort); }

void ContentServer::setFault(const std::string& path, Fault fault) { m_impl->faults.setFault(path, std::move(fault)); }
void ContentServer::clearFaults() { m_impl->faults.clearFaults(); }

int ContentServer::requestCount(const std::string& path) const { return m_impl->log.count(path); }
std::string ContentServer::lastTarget(const std::string& path) const { return m_impl->log.lastTarget(path); }
void ContentServer::resetCounts() { m_impl->log.reset(); }

const Catalogue& ContentServer::catalogue() const { return m_impl->catalogue; }

} // namespace contentserver
