/*
 * Serves the comic endpoints from the shared catalogue. install registers each handler on a route
 * table under its path. Each handler reads its query through a QueryCheck, answers a failed check
 * with a 400 problem, and otherwise answers JSON shaped by JsonShapes, with links built on the
 * stored base URL. The list endpoints pick a list of comics from the catalogue and hand it to
 * answerComics, which checks the paging values and the platform and answers one slice. Detail and
 * chapter pages look a comic up by id and answer an empty object or array when it is not found.
 */
#include "tools/content-server/ComicRoutes.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/JsonShapes.h"

namespace contentserver {

namespace {

// The app's name as the home-page request sends it, and the platform of every comic request.
const char kHomeAppName[] = "青麦漫画";
const char kPlatform[] = "ios";

} // namespace

ComicRoutes::ComicRoutes(const Catalogue& catalogue, std::string baseURL)
    : m_catalogue(catalogue)
    , m_baseURL(std::move(baseURL))
{
}

void ComicRoutes::install(RouteTable& table) const
{
    // Wraps a member handler in a lambda that captures this and the member pointer, so the table
    // stores plain callables that reach back into this object; that is why the routes must outlive
    // the server.
    auto route = [&](const char* path, void (ComicRoutes::*handler)(const httplib::Request&, httplib::Response&) const) {
        table.get(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
            (this->*handler)(request, response);
        });
    };
    route("/api/mh/getCartoonHomePage.php", &ComicRoutes::homePage);
    route("/api/mh/getBoutique.php", &ComicRoutes::boutique);
    route("/api/mh/getCartoonRankingMore.php", &ComicRoutes::ranking);
    route("/api/mh/getCartoonNew.php", &ComicRoutes::newest);
    route("/api/mh/getClassificationCartoon.php", &ComicRoutes::category);
    route("/api/mh/getSearchCartoon.php", &ComicRoutes::search);
    route("/api/mh/getCartoonInfo.php", &ComicRoutes::detail);
    route("/api/mh/getCartoonChapter.php", &ComicRoutes::chapterPages);
}

void ComicRoutes::homePage(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    // Unlike every other route here, the home page also checks the app name besides the platform.
    query.expect("appname", kHomeAppName);
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    Answer::json(response, JsonShapes::homePage(m_catalogue, m_baseURL));
}

void ComicRoutes::answerComics(QueryCheck& query, httplib::Response& response, const std::vector<const Comic*>& comics) const
{
    // The QueryCheck is shared with the caller, so a bad type, id or key read there also fails the
    // ok() test below and answers 400 before any slice is made.
    long long page = query.number("page");
    long long limit = query.number("limit");
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    auto shape = [this](const Comic& comic) { return JsonShapes::comic(comic, m_baseURL); };
    // Answer::slice picks the requested page of the list, and each comic in it is shaped with
    // links on the base URL.
    Answer::json(response, JsonShapes::list(Answer::slice(comics, page, limit), shape));
}

void ComicRoutes::boutique(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    answerComics(query, response, m_catalogue.boutique());
}

void ComicRoutes::ranking(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long type = query.number("type");
    // A type that fails to parse still ends in a 400 from answerComics; a parsed type above
    // kRankingTypes gets an empty list instead of a lookup.
    answerComics(query, response, query.ok() && type <= Catalogue::kRankingTypes ? m_catalogue.ranking(static_cast<int>(type))
                                                                                  : std::vector<const Comic*>());
}

void ComicRoutes::newest(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    answerComics(query, response, m_catalogue.newest());
}

void ComicRoutes::category(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long id = query.number("id");
    // Ids of a million or more are not looked up, which keeps the cast to int in range; they get
    // an empty list.
    answerComics(query, response, query.ok() && id < 1000000 ? m_catalogue.inCategory(static_cast<int>(id)) : std::vector<const Comic*>());
}

void ComicRoutes::search(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    std::string key = query.text("key");
    // The key is passed on as read; any failure in reading it is reported by answerComics.
    answerComics(query, response, m_catalogue.search(key));
}

void ComicRoutes::detail(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long id = query.number("id");
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    // Ids of a million or more skip the lookup and are treated as an unknown comic.
    const Comic* comic = id < 1000000 ? m_catalogue.comic(static_cast<int>(id)) : nullptr;
    // An unknown comic gets an empty object, from which no comic record can be built.
    Answer::json(response, comic ? JsonShapes::comicDetail(*comic, m_baseURL) : JsonShapes::Json::object());
}

void ComicRoutes::chapterPages(const httplib::Request& request, httplib::Response& response) const
{
    QueryCheck query(request);
    long long number = query.number("number");
    long long page = query.number("page");
    long long id = query.number("id");
    long long limit = query.number("limit");
    query.expect("os", kPlatform);
    if (!query.ok())
        return Answer::problem(response, 400, query.problem());
    // Both lookups are bounded before their casts to int; a missing comic or chapter leaves the
    // pages array empty rather than failing the request.
    const Comic* comic = id < 1000000 ? m_catalogue.comic(static_cast<int>(id)) : nullptr;
    const Chapter* chapter = comic && number < 1000000000 ? comic->chapterByNumber(static_cast<int>(number)) : nullptr;
    JsonShapes::Json pages = JsonShapes::Json::array();
    if (chapter) {
        // Pointers to the chapter's pages are collected so that the same Answer::slice used for
        // comic lists can page them; each picked page is shaped together with its comic and
        // chapter.
        std::vector<const PageImage*> all;
        for (const PageImage& image : chapter->pages)
            all.push_back(&image);
        for (const PageImage* image : Answer::slice(all, page, limit))
            pages.push_back(JsonShapes::page(*comic, *chapter, *image, m_baseURL));
    }
    Answer::json(response, pages);
}

} // namespace contentserver
