#pragma once

#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "news/LKGameVideoModel.h"
#include "news/LKVideoPlayerScreen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// The game-video player: plays the video the ranking hands in and lists the videos the server
// gives as related to it, 16 a page, with a pull-down and a load-more footer once the first page
// arrived. Every page asks for the videos related to the handed-in video, whichever row plays.
class LKGameVideoPlayerController : public LKVideoPlayerScreen {
public:
    static constexpr double kRowHeight = 120;
    static constexpr double kHeaderIgnoredInsetTop = 15;
    static constexpr const char* kRelatedPath =
        "/api/mh/getGameVideoInfo.php?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91"
        "&pkgname=com.nordvale.playclips&imei=";
    static constexpr const char* kRelatedQuery = "&versionname=1.0.2&id=GameVideoId&page=PageNumber&limit=16";

    LKGameVideoPlayerController();
    ~LKGameVideoPlayerController() override;

    void viewDidLoad() override;

    void getGameVideoInfo();

    // ---- Properties. The record is to be set before the view loads.
    const std::shared_ptr<LKGameVideoModel>& gameVideoModel() const { return m_gameVideoModel; }
    void setGameVideoModel(std::shared_ptr<LKGameVideoModel> model) { m_gameVideoModel = std::move(model); }
    std::vector<std::shared_ptr<LKGameVideoModel>>& videoListArrM() { return m_videoListArrM; }
    void setVideoListArrM(std::vector<std::shared_ptr<LKGameVideoModel>> list) { m_videoListArrM = std::move(list); }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

protected:
    std::optional<Video> firstVideo() const override;
    std::optional<Video> videoAt(int row) const override;
    int rowCount() const override { return static_cast<int>(m_videoListArrM.size()); }

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKGameVideoPlayerController> kPaging;

    void handleRelated(const nlohmann::json& responseObject, LKPageSlot& slot);
    static std::optional<Video> videoOf(const std::shared_ptr<LKGameVideoModel>& model);

    std::shared_ptr<LKGameVideoModel> m_gameVideoModel;
    std::vector<std::shared_ptr<LKGameVideoModel>> m_videoListArrM;
    std::int64_t m_pageNumber = 0;
};
