/*
 * Drives a bookshelf grid that shows a snapshot of either the favourites store or the history
 * store, as m_type chooses. initCollectionData copies the store's rows into the array, reversing
 * them for history, and reloadData reloads the grid after a queue hop. Every data-source call goes
 * through recordAt, which tolerates an array that has changed ahead of the grid. A long press
 * opens an action sheet whose actions either clear the history or call deleteItemAtIndexPath. That
 * call removes the item from the array and the grid in one batch, then deletes by name from the
 * matching store.
 */
#include "comics/LKCollectionController.h"

#include "comics/LKComicDetailController.h"
#include "comics/LKNomalCell.h"
#include "data/LKCollectionManager.h"
#include "data/LKHistoryManager.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKRows.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// Pairs kNibName, which the constructor passes to LKViewController, with the shared grid builder
// that makes the view and its grid.
const ui::NibRegistration kInterfaceFile(LKCollectionController::kNibName, LKListFile::grid<LKCollectionController>);

// History gets a title that fits both of its actions, while any other type gets the favourites
// title; the name is set in brackets and may be empty.
std::string sheetTitle(std::int64_t type, const std::string& name)
{
    if (type == LKCollectionTypeHistory) return "仅删除[" + name + "]或清空所有浏览历史";
    return "是否取消收藏[" + name + "]";
}

std::string itemActionTitle(std::int64_t type)
{
    return type == LKCollectionTypeHistory ? "仅删除该项" : "确认取消";
}

} // namespace

LKCollectionController::LKCollectionController() : LKViewController(kNibName) {}

LKCollectionController::~LKCollectionController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKCollectionController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
    initCollectionData();
}

void LKCollectionController::initUI()
{
    setNavigationAlpha(0);
    // The invisible bar lies over the grid's first row; the row, not the bar, takes the touches.
    navigationView()->setUserInteractionEnabled(false);
    // Without a grid view nothing is configured, so no cell nib is registered and no long press is
    // attached.
    auto grid = collectionView();
    if (!grid) return;
    grid->registerNib(kCellNibName, kCellIdentifier);
    grid->setBackgroundColor(view()->backgroundColor());
    // The grid takes the view's bounds at load time.
    grid->setFrame(view()->bounds());
    std::weak_ptr<LKCollectionController> weak = sharedAs<LKCollectionController>();
    auto press = ui::LongPressGestureRecognizer::make();
    press->setMinimumPressDuration(kLongPressDuration);
    // The recognizer holds the screen weakly, so a press after the screen is gone calls nothing.
    press->addTarget(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->HandleLongPressed(recognizer);
    });
    grid->addGestureRecognizer(press);
}

void LKCollectionController::initCollectionData()
{
    if (m_type == LKCollectionTypeFavourite) {
        // Favourites keep the store's order. A type other than the two leaves the array as it was,
        // but the grid still reloads.
        m_comicCollectionArrM = LKCollectionManager::shareDefault().searchAllData();
    } else if (m_type == LKCollectionTypeHistory) {
        auto records = LKHistoryManager::shareDefault().searchAllData();
        // The store's last row becomes item 0.
        std::reverse(records.begin(), records.end());
        m_comicCollectionArrM = std::move(records);
    }
    reloadData();
}

void LKCollectionController::reloadData()
{
    // The queued work keeps the screen until it has run.
    LKMainQueueHop::run<LKCollectionController>(sharedAs<LKCollectionController>(), LKMainQueueHop::Hold::Strong,
                                                [](LKCollectionController& self) {
                                                    if (auto grid = self.collectionView()) grid->reloadData();
                                                });
}

std::shared_ptr<LKComicModel> LKCollectionController::recordAt(const ui::IndexPath& indexPath) const
{
    // Only section 0 holds records; any other section yields null, just like an item index past
    // the end of the array.
    if (indexPath.section != 0) return nullptr;
    return LKRows::at(m_comicCollectionArrM, indexPath.item());
}

LKComicStore* LKCollectionController::store() const
{
    // Picks the store that deletes go to; an unknown type gets none, so a delete then changes only
    // the grid.
    if (m_type == LKCollectionTypeHistory) return &LKHistoryManager::shareDefault();
    if (m_type == LKCollectionTypeFavourite) return &LKCollectionManager::shareDefault();
    return nullptr;
}

// ---- Long press and the delete sheet

void LKCollectionController::HandleLongPressed(ui::GestureRecognizer& recognizer)
{
    auto grid = collectionView();
    if (!grid) return;
    // The state is checked after the location is read, and only Began goes on, so one press opens
    // one sheet even as it moves and ends.
    ui::Point location = recognizer.locationInView(grid.get());
    if (recognizer.state() != ui::GestureState::Began) return;
    auto indexPath = grid->indexPathForItemAtPoint(location);
    // A press between items, or on an index the current array no longer has, opens no sheet.
    if (indexPath && recordAt(*indexPath)) deleteActionWithIndexPath(*indexPath);
}

void LKCollectionController::deleteActionWithIndexPath(const ui::IndexPath& indexPath)
{
    auto grid = collectionView();
    // Returns early when the grid has no cell at that index or the cell is not an LKNomalCell.
    auto cell = grid ? std::dynamic_pointer_cast<LKNomalCell>(grid->cellForItemAtIndexPath(indexPath)) : nullptr;
    if (!cell || !recordAt(indexPath)) return;
    // The name comes from the cell's own record and is captured for the later store delete; a
    // record without a name gives an empty bracket in the title and a nullopt name to the store.
    std::optional<std::string> name = cell->comicModel() ? cell->comicModel()->name() : std::nullopt;
    std::string title = sheetTitle(m_type, name.value_or(""));

    auto sheet = ui::AlertController::make(title, std::nullopt, ui::AlertControllerStyle::ActionSheet);
    // The sheet keeps the screen until it is dismissed.
    auto self = sharedAs<LKCollectionController>();
    // Only history gets the clear-all action, which empties the store and refills the array from
    // it rather than editing the array.
    if (m_type == LKCollectionTypeHistory) {
        auto clearAll = [self](ui::AlertAction&) {
            LKHistoryManager::shareDefault().removeAllObject();
            self->initCollectionData();
        };
        sheet->addAction(ui::AlertAction::make("清空所有浏览记录", ui::AlertActionStyle::Default, clearAll));
    }
    sheet->addAction(ui::AlertAction::make(itemActionTitle(m_type), ui::AlertActionStyle::Default,
                                           [self, indexPath, name](ui::AlertAction&) {
                                               self->deleteItemAtIndexPath(indexPath, name);
                                           }));
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    sheet->setAttributedTitle({title, ui::Font::systemFont(kSheetTitleFontSize), std::nullopt});
    sheet->view()->setTintColor(brandRed());
    presentViewController(sheet, true);
}

void LKCollectionController::deleteItemAtIndexPath(const ui::IndexPath& indexPath,
                                                   const std::optional<std::string>& name)
{
    auto grid = collectionView();
    // The grid may have been refilled since the sheet was made; an item that is gone is left alone.
    if (!grid || !recordAt(indexPath)) return;
    auto self = sharedAs<LKCollectionController>();
    grid->performBatchUpdates(
        [this, grid, indexPath] {
            // The array must shrink inside the batch, before the grid recounts, so that the count
            // it reads afterwards agrees with the one deletion.
            m_comicCollectionArrM.erase(m_comicCollectionArrM.begin() + indexPath.item());
            grid->deleteItemsAtIndexPaths({indexPath});
        },
        [self, name](bool) {
            // A delete by name removes every stored row of that name, while the grid has removed
            // only the pressed item; the others show until the next refill.
            if (auto* store = self->store()) store->deleteModelWithName(name);
        });
}

// ---- Grid

int LKCollectionController::numberOfItemsInSection(ui::CollectionView&, int)
{
    // Counts the current snapshot, which may already differ from what the grid last loaded.
    return static_cast<int>(m_comicCollectionArrM.size());
}

std::shared_ptr<ui::CollectionViewCell> LKCollectionController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                       const ui::IndexPath& indexPath)
{
    auto record = recordAt(indexPath);
    // An item the current array no longer has gets a blank cell until the queued reload runs.
    if (!record) return std::make_shared<ui::CollectionViewCell>();
    auto cell = std::dynamic_pointer_cast<LKNomalCell>(view.dequeueReusableCell(kCellIdentifier, indexPath));
    // A queued cell of another type also gets a blank cell.
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    cell->setComicModel(record);
    return cell;
}

void LKCollectionController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    auto record = recordAt(indexPath);
    auto* navigation = navigationController();
    if (!record || !navigation) return;
    auto detail = std::make_shared<LKComicDetailController>();
    detail->setComicModel(record);
    if (auto* window = ui::Window::keyWindow()) {
        // The transition is added to the key window's layer just before the push, so the push runs
        // under the ripple.
        window->layer().addAnimation(ui::Transition{"rippleEffect", "", kRippleDuration});
    }
    navigation->pushViewController(detail, true);
}

std::optional<ui::Size> LKCollectionController::sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&)
{
    // Three covers share the width less kRowMargins. On a 375-point screen each is (375 − 20) / 3
    // ≈ 118.3 wide and 118.3 × 1.3 ≈ 153.8 tall.
    double width = (ui::Screen::main().bounds().width() - kRowMargins) / kCoversPerRow;
    return ui::Size{width, width * kCoverAspect};
}

std::optional<ui::EdgeInsets> LKCollectionController::insetForSectionAtIndex(ui::CollectionView&, int)
{
    // The same 5-point inset is used on all four sides, matching the outer part of kRowMargins.
    return ui::EdgeInsets{kGridInset, kGridInset, kGridInset, kGridInset};
}

std::optional<double> LKCollectionController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kLineSpacing;
}

std::optional<double> LKCollectionController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kItemSpacing;
}
