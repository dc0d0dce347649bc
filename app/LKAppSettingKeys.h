/*
 * Lists the settings that AppDelegate reads from a settings snapshot at start-up: the share link,
 * the QQ, WeChat and Weibo accounts handed to the social kit, the QQ and Sina Weibo sign-in
 * endpoints, and a network status for the reachability monitor.
 */
#pragma once

#include "platform/foundation/SettingKey.h"

// The settings the app's start-up reads: the social kit's accounts and sign-in providers, and a
// network status that stands in for what the links say.
struct LKAppSettingKeys {
    // registerSocialKit passes this to QQ as read but to WeChat with a slash appended, so a value
    // "x" reaches WeChat as "x/".
    static constexpr foundation::SettingKey kShareLinkURL{"shareLinkURL", "http://127.0.0.1:18081"};
    static constexpr foundation::SettingKey kWeChatAppId{"weChatAppId"};
    // The third argument, true, appears only here, on kQQAppKey and on kWeiboAppSecret;
    // registerSocialKit passes these on and logs none of them.
    static constexpr foundation::SettingKey kWeChatAppSecret{"weChatAppSecret", "", true};
    static constexpr foundation::SettingKey kQQAppId{"qqAppId"};
    static constexpr foundation::SettingKey kQQAppKey{"qqAppKey", "", true};
    static constexpr foundation::SettingKey kWeiboAppKey{"weiboAppKey"};
    static constexpr foundation::SettingKey kWeiboAppSecret{"weiboAppSecret", "", true};
    static constexpr foundation::SettingKey kWeiboRedirectURL{"weiboRedirectURL", "http://127.0.0.1:18081/sina2/callback"};
    // "wifi", "cellular", "offline" or "unknown"; empty: the links decide.
    static constexpr foundation::SettingKey kNetworkStatus{"networkStatus"};
    // Passed to setSignInEndpoints as one trio in the order authorize, token, user info; the Sina
    // trio below goes the same way.
    static constexpr foundation::SettingKey kQQAuthorizeURL{"qqAuthorizeURL", "http://127.0.0.1:18080/oauth/qq/authorize"};
    static constexpr foundation::SettingKey kQQTokenURL{"qqTokenURL", "http://127.0.0.1:18080/oauth/qq/token"};
    static constexpr foundation::SettingKey kQQUserInfoURL{"qqUserInfoURL", "http://127.0.0.1:18080/oauth/qq/userinfo"};
    static constexpr foundation::SettingKey kSinaAuthorizeURL{"sinaAuthorizeURL",
                                                              "http://127.0.0.1:18080/oauth/sina/authorize"};
    static constexpr foundation::SettingKey kSinaTokenURL{"sinaTokenURL", "http://127.0.0.1:18080/oauth/sina/token"};
    static constexpr foundation::SettingKey kSinaUserInfoURL{"sinaUserInfoURL",
                                                             "http://127.0.0.1:18080/oauth/sina/userinfo"};
};
