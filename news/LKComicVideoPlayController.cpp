#include "news/LKComicVideoPlayController.h"

#include "frame/LKRows.h"
#include "news/LKVideoPlayerCell.h"
#include "platform/foundation/Log.h"

LKComicVideoPlayController::LKComicVideoPlayController()
    : LKVideoPlayerScreen(kRowHeight, LKVideoPlayerCell::kNibName)
{
}

LKComicVideoPlayController::~LKComicVideoPlayController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

std::optional<LKVideoPlayerScreen::Video> LKComicVideoPlayController::videoAt(int row) const
{
    auto episode = LKRows::at(m_videoListArrM, row);
    if (!episode) return std::nullopt;
    return Video{episode->title().value_or(""), episode->url().value_or("")};
}

std::shared_ptr<ui::TableViewCell> LKComicVideoPlayController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<LKVideoPlayerCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<ui::TableViewCell>();
    cell->setModel(LKRows::at(m_videoListArrM, indexPath.row));
    LKRows::styleRow(*cell);
    return cell;
}
