/*
 * Serves two paged JSON lists from the catalogue: its headlines, and the wallpapers of one class.
 * Each handler first reads page, limit and an "os" value that must equal the fixed platform, and
 * answers 400 with the first problem found. Otherwise it gathers pointers into the catalogue, lets
 * Answer::slice cut the requested page, and has JsonShapes turn each item into JSON using the base
 * address. The catalogue is held by reference, so it must outlive these routes.
 */
#include "tools/content-server/NewsRoutes.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/JsonShapes.h"
#include "tools/content-server/QueryCheck.h"

namespace contentserver {

namespace {

// The only "os" value either endpoint accepts; any other value, or none, gets a 400.
const char kPlatform[] = "ios";

} // namespace

NewsRoutes::NewsRoutes(const Catalogue& catalogue, std::string baseURL)
    : m_catalogue(catalogue)
    , m_baseURL(std::move(baseURL))
{
}

void NewsRoutes::install(RouteTable& table) const
{
    table.get("/api/mh/getConsultation.php", [this](const httplib::Request& request, httplib::Response& response) {
        headlines(request, response);
    });
    table.get("/api/mh/getCartoonWallpaper.php", [this](const httplib::Request& request, httplib::Response& response) {
        wallpapers(request, response);
    });
}

void NewsRoutes::headlines(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long page = query.number("page");
    long long limit = query.number("limit");
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    // The list holds pointers into the catalogue's own storage, so nothing is copied before
    // slicing.
    std::vector<const Headline*> all;
    for (const Headline& headline : m_catalogue.headlines())
        all.push_back(&headline);
    auto shape = [this](const Headline& headline) { return JsonShapes::headline(headline, m_baseURL); };
    Answer::json(response, JsonShapes::list(Answer::slice(all, page, limit), shape));
}

void NewsRoutes::wallpapers(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long id = query.number("id");
    long long page = query.number("page");
    long long limit = query.number("limit");
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    // number() never returns a negative, so the bound alone keeps the cast to int in range; for
    // example, id 2000000 yields an empty list and so an empty page.
    std::vector<const Wallpaper*> all = id < 1000000 ? m_catalogue.wallpapersOfClass(static_cast<int>(id)) : std::vector<const Wallpaper*>();
    auto shape = [this](const Wallpaper& wallpaper) { return JsonShapes::wallpaper(wallpaper, m_baseURL); };
    Answer::json(response, JsonShapes::list(Answer::slice(all, page, limit), shape));
}

} // namespace contentserver
