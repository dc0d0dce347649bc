#pragma once

#include "app/AppDelegate.h"
#include "comics-reader/ComicScreenTest.h"
#include "platform/kit/Refresh.h"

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
