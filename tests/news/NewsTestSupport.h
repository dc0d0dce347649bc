#pragma once

#include "comics-reader/ComicScreenTest.h"
#include "news/LKHeadLineModel.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <string>

namespace newstest {

inline constexpr const char* kHeadlinePath = "/api/mh/getConsultation.php";

// A headline object as the content server answers it.
inline nlohmann::json headlineJson(int id, const std::string& title)
{
    return {{"id", std::to_string(id)},
            {"title", title},
            {"createtime", "2026-10-01 08:00"},
            {"newsauthor_content", "来源"},
            {"newstype_content", "动漫"},
            {"popularity", 1234},
            {"l_picture", ""},
            {"cover", ""}};
}

// `count` headlines titled "标题<first>" onwards.
inline nlohmann::json headlinePage(int first, int count)
{
    nlohmann::json page = nlohmann::json::array();
    for (int i = 0; i < count; ++i) page.push_back(headlineJson(first + i, "标题" + std::to_string(first + i)));
    return page;
}

// The news screens in the comic screens' headless window, against the local content server.
class NewsScreenTest : public comicstest::ComicScreenTest {
protected:
    void SetUp() override
    {
        comicstest::ComicScreenTest::SetUp();
        foundation::Settings::shared().set(LKNewsSettingKeys::kArticleHost, server.articleHost());
    }

    static bool busy() { return networkBusy() || net::HttpClient::pendingCountInProcess() > 0; }

    // Lets every request, download, web page and queued reload run to its end (bounded).
    static void settle()
    {
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return !busy(); }, comicstest::kIoTimeout));
            bool ran = foundation::RunLoop::main().runPending();
            if (!ran && !busy()) return;
        }
        FAIL() << "the screens kept working";
    }

    void answerHeadlines(const nlohmann::json& body)
    {
        server.setFault(kHeadlinePath, contentserver::Fault{.replaceBody = body.dump()});
    }
};

} // namespace newstest
