#pragma once

#include "news/LKComicVideoPlayerModel.h"
#include "news/LKVideoPlayerScreen.h"

#include <memory>
#include <vector>

// The episode player: plays the first episode of the list the series grid hands in and lists
// all of them; a tap on a row plays that episode. It asks the server for nothing itself.
class LKComicVideoPlayController : public LKVideoPlayerScreen {
public:
    static constexpr double kRowHeight = 100;

    LKComicVideoPlayController();
    ~LKComicVideoPlayController() override;

    // The very list the grid built (kept, not copied); to be set before the view loads.
    std::vector<std::shared_ptr<LKComicVideoPlayerModel>>& videoListArrM() { return m_videoListArrM; }
    void setVideoListArrM(std::vector<std::shared_ptr<LKComicVideoPlayerModel>> list) { m_videoListArrM = std::move(list); }

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

protected:
    std::optional<Video> firstVideo() const override { return videoAt(0); }
    std::optional<Video> videoAt(int row) const override;
    int rowCount() const override { return static_cast<int>(m_videoListArrM.size()); }

private:
    std::vector<std::shared_ptr<LKComicVideoPlayerModel>> m_videoListArrM;
};
