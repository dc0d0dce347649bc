#pragma once

#include "tools/content-server/OAuthProvider.h"
#include "tools/content-server/RouteTable.h"

#include <string>

namespace contentserver {

// The test sign-in provider's endpoints for the platforms "qq" and "sina":
//   GET  /oauth/<platform>/authorize   302 to the redirect address with a code (or an error) and the state
//   POST /oauth/<platform>/token       form: grant_type, code, redirect_uri, client_id, code_verifier
//   GET  /oauth/<platform>/userinfo    Authorization: Bearer <token>; the user's name and avatar address
//   GET  /oauth/<platform>/avatar.jpg  the demo user's picture
// JSON answers carry "application/json", as OAuth providers send them.
class OAuthRoutes {
public:
    static constexpr const char* kJsonContentType = "application/json";
    static constexpr int kAvatarSide = 200;

    // Must outlive the server the routes are installed on.
    void install(RouteTable& table);

    // "/oauth/<platform>/<endpoint>".
    static std::string path(const std::string& platform, const std::string& endpoint);

private:
    OAuthProvider m_provider;
};

} // namespace contentserver
