#pragma once

#include "app/AppDelegate.h"
#include "comics-reader/ComicScreenTest.h"
#include "news/LKComicVideoPlayerModel.h"
#include "news/LKGameVideoModel.h"
#include "platform/kit/Refresh.h"
#include "tools/content-server/VideoClips.h"

#include <string>

namespace videotest {

const std::string kSeriesPath = "/api/mh/getVideoClassification.php";
const std::string kEpisodesPath = "/api/mh/getVideo.php";
const std::string kRankingPath = "/api/mh/getGameVideoRanking.php";
const std::string kRelatedPath = "/api/mh/getGameVideoInfo.php";

// The video screens in a headless window on the manual clock against the local content server,
// with the application's own delegate answering the orientation question.
class VideoScreenTest : public comicstest::ComicScreenTest {
protected:
    void SetUp() override
    {
        ComicScreenTest::SetUp();
        delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().setDelegate(delegate);
    }

    void TearDown() override
    {
        ComicScreenTest::TearDown();
        delegate.reset();
    }

    // A game-video record as the ranking list hands it to its player.
    static std::shared_ptr<LKGameVideoModel> gameRecord(const std::string& id, const std::string& title,
                                                        const std::string& url)
    {
        return LKGameVideoModel::fromJSON({{"id", id}, {"title", title}, {"favCount", "0"}, {"duration", "5"},
                                           {"createTime", "今天"}, {"size", "1M"}, {"imgUrl", ""},
                                           {"watchCount", "1"}, {"url", url}});
    }

    // An episode list as the series grid hands it to its player: episode i (from 1) plays urlOf(i).
    static std::vector<std::shared_ptr<LKComicVideoPlayerModel>> episodes(int count,
                                                                         const std::function<std::string(int)>& urlOf)
    {
        std::vector<std::shared_ptr<LKComicVideoPlayerModel>> list;
        for (int i = 1; i <= count; ++i) {
            list.push_back(LKComicVideoPlayerModel::fromJSON(
                {{"c_id", "1"}, {"duration", "5"}, {"favCount", "0"}, {"id", std::to_string(i)}, {"imgUrl", ""},
                 {"title", i == 1 ? std::string("第一集") : "第" + std::to_string(i) + "集"}, {"url", urlOf(i)},
                 {"watchCount", "0"}}));
        }
        return list;
    }

    // The URL of a game video the server plays from this clip; empty when ffmpeg cannot make clips here.
    std::string clipURL(int clip) const
    {
        if (!contentserver::VideoClips(contentserver::VideoClips::defaultDirectory()).bytes(clip)) return {};
        for (const auto& video : server.catalogue().gameVideos()) {
            if (contentserver::VideoClips::clipForGameVideo(video.id) == clip)
                return server.baseURL() + contentserver::Catalogue::gameVideoPath(video.id);
        }
        return {};
    }

    // The query of the latest request for a path.
    std::string lastQuery(const std::string& path) const { return server.lastTarget(path); }

    // Starts the list's load-more as its footer does when the list reaches its end.
    void loadMore(ui::ScrollView& list)
    {
        kit::Refresh::footer(list)->beginRefreshing();
        foundation::RunLoop::main().runPending();
        settle();
    }

    void pullDown(ui::ScrollView& list)
    {
        kit::Refresh::header(list)->beginRefreshing();
        foundation::RunLoop::main().runPending();
        settle();
    }

    std::shared_ptr<AppDelegate> delegate;
};

} // namespace videotest
