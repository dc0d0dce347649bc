/*
 * Gives the shared player screen its row height, its cell file and the episodes to play, reading
 * each row straight from the list the grid handed in.
 */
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
    // When LKRows::at finds no episode for the row, the screen is offered nothing to play.
    auto episode = LKRows::at(m_videoListArrM, row);
    if (!episode) return std::nullopt;
    // A missing title or url becomes an empty string, so the row still yields a video.
    return Video{episode->title().value_or(""), episode->url().value_or("")};
}

std::shared_ptr<ui::TableViewCell> LKComicVideoPlayController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath)
{
    return LKRows::flatRow<LKVideoPlayerCell>(tableView, kCellIdentifier, indexPath, m_videoListArrM,
                                              &LKVideoPlayerCell::setModel);
}
