/*
 * Runs a comic's detail screen: a header filled from the record it was given, a chapter table
 * filled from the server, and buttons to favourite, read, sort, expand and share. Loading shows
 * the progress indicator, fills the header and asks the server for the comic's info. The reply
 * replaces the detail record and the chapter list, reloads the table on the main queue and
 * dismisses the indicator. Each time the screen appears it checks the history store, where a
 * stored record replaces the given one, so its order marks the last-read chapter and steers the
 * read button. Every push of the reader goes through an order check against the detail record's
 * chapter count.
 */
#include "comics/LKComicDetailController.h"

#include "comics/LKComicDetailView.h"
#include "comics/LKComicDisplayController.h"
#include "comics/LKListCell.h"
#include "data/KVB_View.h"
#include "data/LKCollectionManager.h"
#include "data/LKColors.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"

namespace {

// CartoonId is replaced by the comic's id; a record without an id fills it with empty text.
constexpr const char* kCartoonInfoTemplate = "/api/mh/getCartoonInfo.php?id=CartoonId&os=ios";

const ui::NibRegistration kDetailFile(LKComicDetailController::kNibName, LKComicDetailView::build);

// Stands in for a missing record, so that every field reads as nil.
const LKComicModel& orEmpty(const std::shared_ptr<LKComicModel>& model)
{
    // One shared empty record, built once, so callers can read fields through a reference without
    // null checks.
    static const LKComicModel empty{};
    return model ? *model : empty;
}

} // namespace

LKComicDetailController::~LKComicDetailController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKComicDetailController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    kit::ProgressHUD::shared()->show();
    initUI();
    getCartoonInfo();
}

void LKComicDetailController::viewWillAppear(bool animated)
{
    LKViewController::viewWillAppear(animated);
    // This runs on every appearance, not only on load, so the history lookup is repeated each time
    // the screen comes back.
    initReadButton();
}

void LKComicDetailController::initUI()
{
    setNavigationTitleText(kTitle);
    view()->setBackgroundColor(ui::Color::white());

    auto share = ui::Button::make(ui::ButtonType::System, {0, 0, kShareButtonSide, kShareButtonSide});
    if (auto image = ui::Image::named("wp_share")) {
        share->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                                  ui::ControlStateNormal);
    }
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    share->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->shareButtonAction();
    }, ui::ControlEventTouchUpInside);
    setNavigationRightButton(share);

    const LKComicModel& comic = orEmpty(m_comicModel);
    if (auto label = comicNameLabel()) label->setText(comic.name().value_or(""));
    if (auto label = authorLabel()) label->setText(comic.author().value_or(""));
    if (auto label = stateLabel()) label->setText(comic.state().value_or(""));
    if (auto icon = iconImage()) {
        kit::WebImage::setImage(*icon, comic.icon().value_or(""), "banner_loading");
        KVB_View::setCornerRadius(*icon, LKComicDetailView::kCoverCornerRadius);
    }
    if (auto label = introductionLabel()) label->setText(comic.introduction().value_or(""));
    // Each button becomes a pill whose radius is half its height; for example, a 40-point-high
    // button gets a radius of 20.
    for (auto& button : {markButton(), readButton()}) {
        if (button) KVB_View::setCornerRadius(*button, button->frame().height() / 2);
    }
    if (auto table = listTableView()) table->registerNib("LKListCell", kCellIdentifier);

    // Favourite state is looked up by name, so two comics with the same name share it.
    m_isMark = LKCollectionManager::shareDefault().containsModelWithName(comic.name());
    updateMarkButton();
}

void LKComicDetailController::getCartoonInfo()
{
    std::string url = LKServerAddress::urlWithPath(foundation::fillTemplate(
        kCartoonInfoTemplate, {{"CartoonId", orEmpty(m_comicModel).comic_id().value_or("")}}));
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak](const nlohmann::json& responseObject) {
            // A reply that arrives after the screen is gone is dropped.
            if (auto self = weak.lock()) self->handleCartoonInfo(responseObject);
        },
        [](const net::HttpError& error) { foundation::Log::format("%s", error.description().c_str()); });
}

void LKComicDetailController::handleCartoonInfo(const nlohmann::json& responseObject)
{
    // If fromJSON yields null, the chapter list becomes empty and chapterCount is 0, which
    // disables reading.
    m_detailComicModel = LKComicModel::fromJSON(responseObject);
    m_listArrM = m_detailComicModel ? m_detailComicModel->chapter() : std::vector<std::shared_ptr<LKChapterModel>>();
    tableViewReloadDataDispatchAsync();
    kit::ProgressHUD::shared()->dismiss();
}

void LKComicDetailController::initReadButton()
{
    auto& history = LKHistoryManager::shareDefault();
    const auto& name = orEmpty(m_comicModel).name();
    if (history.containsModelWithName(name)) {
        // Replacing the record is what lets its order highlight a row in the table and steer
        // readButtonAction; the header labels are not refilled.
        if (auto stored = history.ModelWithName(name)) m_comicModel = stored;
        if (auto read = readButton()) {
            read->setTitle(std::string(kContinueReadingTitle), ui::ControlStateNormal);
            read->setBackgroundColor(greyColor());
        }
    }
    // This reloads even without history, so the row colours follow the current record's order.
    tableViewReloadDataDispatchAsync();
}

void LKComicDetailController::updateMarkButton()
{
    auto mark = markButton();
    if (!mark) return;
    mark->setBackgroundColor(m_isMark ? markedColor() : ui::Color::orange());
    mark->setTitle(std::string(m_isMark ? kMarkedTitle : kUnmarkedTitle), ui::ControlStateNormal);
}

void LKComicDetailController::tableViewReloadDataDispatchAsync()
{
    // Unlike the grid's Strong hop, the queued reload does not keep this screen alive.
    LKMainQueueHop::run<LKComicDetailController>(sharedAs<LKComicDetailController>(), LKMainQueueHop::Hold::Weak,
                                                  [](LKComicDetailController& self) {
                                                      if (auto table = self.listTableView()) table->reloadData();
                                                  });
}

std::size_t LKComicDetailController::chapterCount() const
{
    return m_detailComicModel ? m_detailComicModel->chapter().size() : 0;
}

bool LKComicDetailController::isOrderInRange(const std::optional<std::string>& order) const
{
    if (!order) return false;
    // Orders are 1-based. With 12 chapters, "1" through "12" pass, while "0" and "13" fail. The
    // cast comes after the lower-bound check, so a negative never wraps.
    std::int64_t position = foundation::integerValue(*order);
    return position >= 1 && static_cast<std::uint64_t>(position) <= chapterCount();
}

void LKComicDetailController::pushComicDisplayControllerWithOrder(const std::optional<std::string>& order)
{
    auto* navigation = navigationController();
    // A missing navigation controller and an out-of-range order both return without any sign.
    if (!navigation || !isOrderInRange(order)) return;
    auto reader = std::make_shared<LKComicDisplayController>();
    reader->setOrder(order);
    reader->setDetailComicModel(m_detailComicModel);
    navigation->pushViewController(reader, true);
}

// ---- Actions

void LKComicDetailController::showMore(ui::Button& sender)
{
    sender.setSelected(!sender.isSelected());
    auto label = introductionLabel();
    if (!label) return;
    // Selected shows the whole text with 0 lines, and unselected clamps it to
    // kCollapsedIntroductionLines.
    label->setNumberOfLines(sender.isSelected() ? 0 : kCollapsedIntroductionLines);
    // What lies under the introduction follows its new height.
    if (auto* root = label->superview()) root->setNeedsLayout();
}

void LKComicDetailController::sortButtonAction(ui::Button& sender)
{
    sender.setSelected(!sender.isSelected());
    // Only the displayed list is reversed. The detail record's chapters, used for range checks and
    // for the first chapter, keep their server order. The button's selected flag records the
    // reversal, and scrollToHistoryChapter depends on it.
    m_listArrM = std::vector<std::shared_ptr<LKChapterModel>>(m_listArrM.rbegin(), m_listArrM.rend());
    tableViewReloadDataDispatchAsync();
}

void LKComicDetailController::MarkButtonAction(ui::Button&)
{
    auto& favourites = LKCollectionManager::shareDefault();
    // The button shows what the store holds: a write that failed leaves the state as it was.
    if (!m_isMark) {
        if (favourites.insertModel(m_comicModel)) m_isMark = true;
    } else if (favourites.deleteModelWithName(orEmpty(m_comicModel).name())) {
        m_isMark = false;
    }
    updateMarkButton();
}

void LKComicDetailController::readButtonAction(ui::Button&)
{
    // Nothing can be read until the server's chapters have arrived.
    if (chapterCount() == 0) return;
    const auto& order = orEmpty(m_comicModel).order();
    if (!order) {
        // With no last-read order, reading starts at the detail record's first chapter, not at the
        // table's top row, which may be reversed.
        pushComicDisplayControllerWithOrder(m_detailComicModel->chapter().front()->order());
        return;
    }
    // With a history entry the table scrolls first. The push follows after kReadDelay on the main
    // run loop and reads the order again at that time.
    if (LKHistoryManager::shareDefault().containsModelWithName(orEmpty(m_comicModel).name())) scrollToHistoryChapter();
    std::weak_ptr<LKComicDetailController> weak = sharedAs<LKComicDetailController>();
    foundation::RunLoop::main().postDelayed(kReadDelay, [weak] {
        auto self = weak.lock();
        if (self) self->pushComicDisplayControllerWithOrder(orEmpty(self->m_comicModel).order());
    });
}

void LKComicDetailController::scrollToHistoryChapter()
{
    auto table = listTableView();
    auto sort = sortButton();
    if (!table) return;
    std::int64_t order = foundation::integerValue(orEmpty(m_comicModel).order().value_or(""));
    std::int64_t rows = table->numberOfRowsInSection(0);
    // Only an order of a listed row names one; checked first, so the saturated orders of
    // stored text never take part in arithmetic.
    if (order < 1 || order > rows) return;
    // With 12 rows in reversed order, order 3 sits at row 12 − 3 = 9; in the natural order it sits
    // at row 3 − 1 = 2.
    std::int64_t row = sort && sort->isSelected() ? rows - order : order - 1;
    table->scrollToRowAtIndexPath({0, static_cast<int>(row)}, ui::TableViewScrollPosition::None, true);
}

void LKComicDetailController::shareButtonAction()
{
    const std::string text =
        foundation::fillText(kShareTextFormat, {{kShareTextName, orEmpty(m_comicModel).name().value_or("")}});
    auto image = KVB_View::screenShot(*view());
    // The sheet gets a screenshot of the whole view, the app key from settings, the formatted text
    // and five platforms. This screen is passed as the delegate, and its didFinishShare does
    // nothing.
    kit::SocialShareSheet::present(*this, foundation::Settings::shared().value(LKSettingKeys::kShareAppKey), text,
                                   image,
                                   {kit::SocialPlatform::WeChatSession, kit::SocialPlatform::WeChatTimeline,
                                    kit::SocialPlatform::SinaWeibo, kit::SocialPlatform::QQ, kit::SocialPlatform::Qzone},
                                   sharedAs<LKComicDetailController>());
}

void LKComicDetailController::didFinishShare(const kit::SocialShareResponse&) {}

// ---- Table

int LKComicDetailController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_listArrM.size()); }

std::shared_ptr<ui::TableViewCell> LKComicDetailController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<LKListCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<ui::TableViewCell>();
    // Rows alternate two colours by parity. The last-read row then turns orange, and the title
    // colour is picked from whichever background remains.
    cell->setBackgroundColor(indexPath.row % 2 == 1 ? greyColor() : ui::Color::darkGray());
    // A row the table still counts but the list no longer holds shows as an empty tile.
    auto chapter = LKRows::at(m_listArrM, indexPath.row);
    cell->setChapaterMoel(chapter);
    const auto& lastRead = orEmpty(m_comicModel).order();
    // Matching is by order text, so the highlight follows the chapter to wherever sorting moved
    // it.
    if (lastRead && chapter && chapter->order() == lastRead) cell->setBackgroundColor(ui::Color::orange());
    if (auto title = cell->titleLabel()) title->setTextColor(LKColors::textOn(cell->backgroundColor()));
    return cell;
}

std::optional<double> LKComicDetailController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return kRowHeight;
}

void LKComicDetailController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto cell = std::dynamic_pointer_cast<LKListCell>(tableView.cellForRowAtIndexPath(indexPath));
    // The chapter is read back from the cell, which was filled from m_listArrM, so a reversed list
    // already yields the right order.
    if (!cell || !cell->chapaterMoel()) return;
    pushComicDisplayControllerWithOrder(cell->chapaterMoel()->order());
}
