/*
 * Drives OAuthProvider directly through the authorisation-code flow with an S256 code challenge.
 * authorize returns a redirect carrying a code, exchange trades the code for a bearer token, and
 * userInfo accepts that token. Helpers build the authorisation query and token form for the "qq"
 * client and pull the code out of a redirect location. The tests then change one field at a time
 * and expect a refusal, using one provider per test because codes are redeemed on the instance
 * that issued them.
 */
#include "platform/foundation/Crypto.h"
#include "tools/content-server/OAuthProvider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using contentserver::OAuthProvider;

const std::string kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const std::string kRedirect = "lumekoqq101000001://oauth";

OAuthProvider::Fields authorizeQuery()
{
    return {{"response_type", "code"},
            {"client_id", OAuthProvider::kQQClientId},
            {"redirect_uri", kRedirect},
            {"state", "st"},
            {"code_challenge", foundation::base64UrlEncode(foundation::sha256(kVerifier))},
            {"code_challenge_method", "S256"}};
}

// Takes the text between "code=" and the next '&', or to the end if none follows. For example,
// "r?code=ab&state=st" gives "ab".
std::string codeOf(const std::string& location)
{
    auto start = location.find("code=") + 5;
    return location.substr(start, location.find('&', start) - start);
}

OAuthProvider::Fields tokenForm(const std::string& code, const std::string& verifier = kVerifier)
{
    return {{"grant_type", "authorization_code"},
            {"code", code},
            {"redirect_uri", kRedirect},
            {"client_id", OAuthProvider::kQQClientId},
            {"code_verifier", verifier}};
}

TEST(OAuthProviderTest, AuthorisationRedirectsWithACodeOrRefusesWithoutTrustingTheRequest)
{
    OAuthProvider provider;
    auto grant = provider.authorize("qq", authorizeQuery());
    EXPECT_EQ(grant.status, 302);
    // The grant redirects to the registered address with a code and carries the state back
    // unchanged.
    EXPECT_EQ(grant.location.rfind(kRedirect + "?code=", 0), 0u) << grant.location;
    EXPECT_NE(grant.location.find("&state=st"), std::string::npos);

    // Each case changes one field and gives whether the refusal still redirects, along with the
    // error expected. No refusal may carry a code.
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        bool redirects;
        const char* error;
    } cases[] = {
        {"unknown client", "client_id", "999", false, "unauthorized_client"},
        {"no redirect address", "redirect_uri", "", false, "invalid_request"},
        {"implicit grant", "response_type", "token", true, "unsupported_response_type"},
        {"plain challenge", "code_challenge_method", "plain", true, "invalid_request"},
        {"no challenge", "code_challenge", "", true, "invalid_request"},
    };
    for (const auto& c : cases) {
        auto query = authorizeQuery();
        query[c.field] = c.value;
        auto refusal = provider.authorize("qq", query);
        EXPECT_EQ(refusal.error, c.error) << c.name;
        EXPECT_EQ(!refusal.location.empty(), c.redirects) << c.name;
        EXPECT_EQ(refusal.location.find("code="), std::string::npos) << c.name;
    }
    // The same query is refused under another platform name, because the client id belongs to one
    // platform.
    EXPECT_EQ(provider.authorize("sina", authorizeQuery()).error, "unauthorized_client") << "the client is per platform";
}

TEST(OAuthProviderTest, ACodeBuysOneTokenOnlyWithTheMatchingVerifierClientAndAddress)
{
    OAuthProvider provider;
    auto code = [&] { return codeOf(provider.authorize("qq", authorizeQuery()).location); };

    struct Case {
        const char* name;
        const char* field;
        std::string value;
    } refusals[] = {
        {"wrong verifier", "code_verifier", std::string(43, 'x')},
        {"short verifier", "code_verifier", "abc"},
        {"other client", "client_id", OAuthProvider::kSinaClientId},
        {"other redirect", "redirect_uri", "lumekoqq1://oauth"},
        {"unknown code", "code", "nope"},
    };
    for (const auto& c : refusals) {
        // A fresh code for each case, so a refusal cannot come from reusing a code.
        auto form = tokenForm(code());
        form[c.field] = c.value;
        auto reply = provider.exchange("qq", form);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_EQ(nlohmann::json::parse(reply.body)["error"], "invalid_grant") << c.name;
    }
    EXPECT_EQ(provider.exchange("sina", tokenForm(code())).status, 400) << "a code of another platform";

    std::string good = code();
    auto reply = provider.exchange("qq", tokenForm(good));
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto token = nlohmann::json::parse(reply.body);
    EXPECT_EQ(token["token_type"], "Bearer");
    EXPECT_GT(token["expires_in"].get<long>(), 0);
    // Redeeming the same code a second time is refused.
    EXPECT_EQ(provider.exchange("qq", tokenForm(good)).status, 400) << "a code is good once";

    std::string bearer = "Bearer " + token["access_token"].get<std::string>();
    auto info = provider.userInfo("qq", bearer, "http://127.0.0.1/a.jpg");
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(nlohmann::json::parse(info.body)["nickname"], "QQ体验用户");
    EXPECT_EQ(nlohmann::json::parse(info.body)["avatar_url"], "http://127.0.0.1/a.jpg");
    // A token is refused on another platform, when forged, or when sent without the "Bearer "
    // prefix.
    EXPECT_EQ(provider.userInfo("sina", bearer, "").status, 401) << "a token is for its platform";
    EXPECT_EQ(provider.userInfo("qq", "Bearer forged", "").status, 401);
    EXPECT_EQ(provider.userInfo("qq", token["access_token"].get<std::string>(), "").status, 401);
}

} // namespace
