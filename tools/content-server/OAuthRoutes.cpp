/*
 * Wires the OAuth provider to HTTP routes whose first regular-expression group captures the
 * platform. Each handler turns the request's query or form into a field map, calls the provider,
 * and writes its reply as no-store JSON. The authorize route is the exception: it answers with a
 * redirect. The provider lives inside this object, and every route except the avatar one captures
 * this.
 */
#include "tools/content-server/OAuthRoutes.h"

#include "tools/content-server/Answer.h"
#include "tools/content-server/Artwork.h"

namespace contentserver {

namespace {

// Capture group 1 of every route, which request.matches[1] reads; any other platform name falls
// through to whatever route matches later.
constexpr const char* kPlatformPattern = "(qq|sina)";

OAuthProvider::Fields fieldsOf(const httplib::Params& params)
{
    // A repeated field keeps its first value.
    OAuthProvider::Fields fields;
    // map::emplace leaves an existing key untouched, so for "a=1&a=2" the field a is "1".
    for (const auto& [name, value] : params) fields.emplace(name, value);
    return fields;
}

void reply(httplib::Response& response, const OAuthProvider::Reply& answer)
{
    response.status = answer.status;
    // Tokens must never be kept by a cache along the way.
    response.set_header("Cache-Control", "no-store");
    response.set_content(answer.body, OAuthRoutes::kJsonContentType);
}

std::string pattern(const char* endpoint) { return std::string("/oauth/") + kPlatformPattern + "/" + endpoint; }

} // namespace

std::string OAuthRoutes::path(const std::string& platform, const std::string& endpoint)
{
    return "/oauth/" + platform + "/" + endpoint;
}

void OAuthRoutes::install(RouteTable& table)
{
    table.get(pattern("authorize"), [this](const httplib::Request& request, httplib::Response& response) {
        auto grant = m_provider.authorize(request.matches[1].str(), fieldsOf(request.params));
        // An empty location means the provider refused to redirect, so the error goes out as JSON
        // with the provider's status (400).
        if (grant.location.empty())
            return reply(response, {grant.status, nlohmann::json{{"error", grant.error}}.dump()});
        response.status = grant.status;
        response.set_header("Location", grant.location);
    });
    table.post(pattern("token"), [this](const httplib::Request& request, httplib::Response& response) {
        httplib::Params form;
        // The token endpoint reads its fields from a form-encoded body, not from the query.
        httplib::detail::parse_query_text(request.body, form);
        reply(response, m_provider.exchange(request.matches[1].str(), fieldsOf(form)));
    });
    // The base address is copied into the lambda so the handler does not depend on the table
    // staying alive.
    std::string base = table.baseURL();
    table.get(pattern("userinfo"), [this, base](const httplib::Request& request, httplib::Response& response) {
        std::string platform = request.matches[1].str();
        reply(response, m_provider.userInfo(platform, request.get_header_value("Authorization"),
                                            base + path(platform, "avatar.jpg")));
    });
    // The dot is escaped so the pattern matches only "avatar.jpg".
    table.get(pattern(R"(avatar\.jpg)"), [](const httplib::Request& request, httplib::Response& response) {
        const OAuthDemoUser* user = OAuthProvider::demoUser(request.matches[1].str());
        std::string bytes = user ? Artwork::jpeg({ImageKind::CategoryIcon, kAvatarSide, kAvatarSide,
                                                  static_cast<std::uint64_t>(user->avatarSeed), user->avatarSeed})
                                 : std::string();
        // Both an unknown platform and an empty image answer 404.
        if (bytes.empty()) return Answer::notFound(response);
        Answer::jpeg(response, bytes);
    });
}

} // namespace contentserver
