/*
 * Chapter reader that shows the pages of the chapter named by m_order as a vertical strip of
 * images. It opens the chapter from the detail record's chapter list and registers an interface
 * file that supplies a black zoomable scroll view. viewDidLoad and changeChapter run the same
 * sequence: spinner, history write, UI setup and chapter request. A chapter response replaces the
 * page list, the row heights and the decoded-page cache before the table reloads. Row heights live
 * in a dictionary keyed by page URL, filled from cached sizes, decoded images or downloads, and
 * each new height queues a reload. Scrolling decodes the pages around the viewport, and a tap
 * slides the bars away or back.
 */
#include "comics/LKComicDisplayController.h"

#include "comics/LKDisplayCell.h"
#include "data/KVBWebCache.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextUtil.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

ui::Rect screenBounds() { return ui::Screen::main().bounds(); }

// The interface file: a black zoom container filling the screen, into which the reader
// puts its strip.
std::shared_ptr<ui::View> buildReaderScreen(ui::ViewController* owner)
{
    // A black root view the size of the screen.
    auto root = std::make_shared<ui::View>(screenBounds());
    root->setBackgroundColor(ui::Color::black());
    auto scroll = std::make_shared<ui::ScrollView>(root->bounds());
    scroll->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    scroll->setBackgroundColor(ui::Color::black());
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    root->addSubview(scroll);
    // The scroll view reaches the reader only when the owner is a reader; initUI and makeTableView
    // find it again through backGroungScrollView.
    if (auto* reader = dynamic_cast<LKComicDisplayController*>(owner)) reader->setBackGroungScrollView(scroll);
    return root;
}

// Registered during static initialisation, so loading the interface file
// "LKComicDisplayController" runs buildReaderScreen.
const ui::NibRegistration kReaderFile("LKComicDisplayController", buildReaderScreen);

std::shared_ptr<ui::Button> makeBarButton(const ui::Rect& frame, const char* normal, const char* highlighted)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, frame);
    button->setImage(ui::Image::named(normal), ui::ControlStateNormal);
    button->setImage(ui::Image::named(highlighted), ui::ControlStateHighlighted);
    return button;
}

} // namespace

LKComicDisplayController::~LKComicDisplayController()
{
    foundation::Log::dealloc(__PRETTY_FUNCTION__);
    // A closed chapter's decoded pages go back to the system rather than waiting in the heap.
    LKImageURLCache::standardURLCache()->decodedPages().removeAll();
    foundation::FreedMemory::trim();
}

void LKComicDisplayController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    foundation::FreedMemory::mapLargeBlocks();
    // Nothing is asked for a chapter the record cannot open, so nothing would end a spinner.
    if (openChapter()) kit::ProgressHUD::shared()->show();
    setHistory();
    initUI();
    getChapterData();
}

void LKComicDisplayController::viewWillAppear(bool animated)
{
    LKViewController::viewWillAppear(animated);
    // The bar is black while reading; viewWillDisappear puts back the default style.
    if (auto* navigation = navigationController()) navigation->navigationBar().setBarStyle(ui::BarStyle::Black);
}

void LKComicDisplayController::viewWillDisappear(bool animated)
{
    LKViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController()) navigation->navigationBar().setBarStyle(ui::BarStyle::Default);
}

std::shared_ptr<LKChapterModel> LKComicDisplayController::openChapter() const
{
    // Null when the record, its name or id, or the order is missing.
    if (!m_detailComicModel || !m_detailComicModel->name() || !m_detailComicModel->comic_id() || !m_order) {
        return nullptr;
    }
    const auto& chapters = m_detailComicModel->chapter();
    std::int64_t position = foundation::integerValue(*m_order);
    // The order is 1-based: "3" with five chapters gives chapters[2], while any value that
    // integerValue turns into something outside 1 to the chapter count gives null. The unsigned
    // cast holds because position is at least 1 here.
    if (position < 1 || static_cast<std::uint64_t>(position) > chapters.size()) return nullptr;
    return chapters[static_cast<std::size_t>(position - 1)];
}

void LKComicDisplayController::setHistory()
{
    if (!openChapter()) return;
    // The record takes the open chapter's order before it is saved, so the history holds the
    // chapter being read.
    m_detailComicModel->setOrder(m_order);
    // One transaction, written in the background: a failed insert leaves the comic's earlier
    // row in place, and the next read of the history waits for it.
    LKHistoryManager::shareDefault().replaceModelInBackground(m_detailComicModel);
}

void LKComicDisplayController::initUI()
{
    // initUI runs again on each chapter change, so every step must be repeatable: tableView() and
    // bottomView() build their views only once, and the scroll settings are simply reassigned.
    setHidenNavigationViewShadow(true);
    view()->setClipsToBounds(true);
    navigationView()->setBackgroundColor(ui::Color::black().withAlpha(kBarsAlpha));
    if (auto chapter = openChapter()) setNavigationTitleText(chapter->title().value_or(""));
    bottomView();
    ui::Rect screen = screenBounds();
    // Pages are decoded at the width the strip shows them.
    KVBWebCache::setPageWidth(static_cast<int>(std::lround(screen.width() * ui::Screen::main().scale())),
                              ui::Screen::main().scale());
    // The strip asks every row's height at each reload rather than estimating the rows out of
    // view: the heights are dictionary look-ups, and a reload that forgot the heights of the
    // pages above would move the page being read by hundreds of points.
    tableView()->setEstimatedRowHeight(0);
    if (auto scroll = backGroungScrollView()) {
        scroll->setDelegate(sharedAs<LKComicDisplayController>());
        scroll->setMaximumZoomScale(kMaximumZoomScale);
        scroll->setMinimumZoomScale(kMinimumZoomScale);
        scroll->setContentSize(screen.size);
    }
}

const std::shared_ptr<ui::TableView>& LKComicDisplayController::tableView()
{
    // Made lazily; the first call also places the table inside the zoom container.
    if (!m_tableView) makeTableView();
    return m_tableView;
}

void LKComicDisplayController::makeTableView()
{
    auto table = std::make_shared<ui::TableView>(screenBounds(), ui::TableViewStyle::Plain);
    auto self = sharedAs<LKComicDisplayController>();
    table->setDelegate(self);
    table->setDataSource(self);
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setSeparatorStyle(ui::TableViewSeparatorStyle::None);
    table->setAllowsSelection(false);
    table->setBackgroundColor(ui::Color::black());
    // Cells are reused under kCellIdentifier from the "LKDisplayCell" interface file.
    table->registerNib("LKDisplayCell", kCellIdentifier);
    std::weak_ptr<LKComicDisplayController> weak = self;
    auto tap = ui::TapGestureRecognizer::make();
    // The gesture holds the reader weakly, so a tap after the reader is gone does nothing.
    tap->addTarget(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (auto reader = weak.lock()) reader->tapTableView(recognizer);
    });
    table->addGestureRecognizer(tap);
    m_tableView = table;
    if (auto scroll = backGroungScrollView()) scroll->addSubview(table);
}

std::shared_ptr<ui::View> LKComicDisplayController::bottomView()
{
    // The bar is held weakly; once nothing else holds it, the next call builds a new one.
    if (m_bottomView.expired()) makeBottomView();
    return m_bottomView.lock();
}

void LKComicDisplayController::makeBottomView()
{
    ui::Rect screen = screenBounds();
    double width = screen.width();
    auto bar = std::make_shared<ui::View>(ui::Rect{0, screen.height() - kBottomBarHeight, width, kBottomBarHeight});
    bar->setBackgroundColor(ui::Color::black().withAlpha(kBarsAlpha));
    std::weak_ptr<LKComicDisplayController> weak = sharedAs<LKComicDisplayController>();
    auto last = makeBarButton({kBarButtonInset, 0, kBarButtonSide, kBarButtonSide}, "read_last_chapter_n",
                              "read_last_chapter_h");
    last->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->readLastChapter();
    }, ui::ControlEventTouchUpInside);
    auto next = makeBarButton({width - 2 * kBarButtonInset, 0, kBarButtonSide, kBarButtonSide}, "read_next_chapter_n",
                              "read_next_chapter_h");
    next->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->readNextChapter();
    }, ui::ControlEventTouchUpInside);
    bar->addSubview(last);
    bar->addSubview(next);
    view()->addSubview(bar);
    m_bottomView = bar;
}

void LKComicDisplayController::getChapterData()
{
    auto chapter = openChapter();
    // No request is made when openChapter fails, which matches the spinner check in viewDidLoad.
    if (!chapter) return;
    std::string url = LKServerAddress::urlWithPath(
        foundation::fillTemplate(kChapterURLTemplate, {{"ComicId", m_detailComicModel->comic_id().value_or("")},
                                                       {"ChapterNumber", chapter->number().value_or("")}}));
    std::weak_ptr<LKComicDisplayController> weak = sharedAs<LKComicDisplayController>();
    // Shared by every call of the success handler for this request. The first answer always
    // replaces the pages; a later answer is skipped only when it lists the same pages in the same
    // order.
    auto answered = std::make_shared<bool>(false);
    LKHttpRequest::getDataWithURL(
        url, nullptr,
        [weak, answered](const nlohmann::json& responseObject) {
            auto self = weak.lock();
            if (!self) return;
            // The network's answer after the copy's: the same pages leave the strip and the
            // reader's place in it as they are.
            if (std::exchange(*answered, true) && self->showsPagesOf(responseObject)) return;
            // The list, the heights and the decoded pages are cleared together, so nothing
            // measured or decoded for the old pages outlives them.
            self->m_itemArrM.clear();
            self->m_tableViewRowHeightDict.clear();
            LKImageURLCache::standardURLCache()->decodedPages().removeAll();
            self->handelNetWorkResponseWithResponseObject(responseObject);
            self->tableViewReloadDataDispatchAsync();
            foundation::RunLoop::main().postDelayed(kScrollToTopDelay, [weak] {
                auto reader = weak.lock();
                if (!reader) return;
                auto& table = reader->tableView();
                // Scrolling waits for the reload and is skipped on an empty strip, where there is
                // no row 0.
                if (table->numberOfRowsInSection(0) > 0) {
                    table->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
                }
            });
            foundation::RunLoop::main().postDelayed(kDismissDelay, [] { kit::ProgressHUD::shared()->dismiss(); });
        },
        [](const net::HttpError& error) {
            // A failed request is only logged.
            foundation::Log::format("%s  %s", error.description().c_str(), __PRETTY_FUNCTION__);
        });
}

void LKComicDisplayController::handelNetWorkResponseWithResponseObject(const nlohmann::json& responseObject)
{
    m_itemArrM = LKComicItemModel::listFromJSON(responseObject);
}

bool LKComicDisplayController::showsPagesOf(const nlohmann::json& responseObject) const
{
    auto items = LKComicItemModel::listFromJSON(responseObject);
    // The four-iterator std::equal is true only for lists of equal length with the same icon at
    // each position; two empty lists count as equal.
    return std::equal(items.begin(), items.end(), m_itemArrM.begin(), m_itemArrM.end(),
                      [](const auto& a, const auto& b) { return a->icon() == b->icon(); });
}

// Reloads at once on the calling thread; queueReload is the deferred form.
void LKComicDisplayController::tableViewReloadDataDispatchAsync() { tableView()->reloadData(); }

void LKComicDisplayController::queueReload()
{
    std::weak_ptr<LKComicDisplayController> weak = sharedAs<LKComicDisplayController>();
    // Posted to the main run loop and held weakly, so a reader closed in the meantime is skipped.
    // Each stored height queues its own reload.
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->tableViewReloadDataDispatchAsync();
    });
}

// ---- Pages and their heights

std::optional<double> LKComicDisplayController::rowHeightForImageSize(ui::Size imageSize, double width)
{
    // Zero, negative and NaN sizes are rejected; the !(x > 0) form also catches NaN.
    if (!(imageSize.width > 0) || !(imageSize.height > 0) || !(width > 0)) return std::nullopt;
    // Keeps the page's aspect ratio at the strip width: an 800 × 1200 page at 375 points gives
    // 562.5, capped at kMaximumRowHeight.
    double height = imageSize.height / imageSize.width * width;
    if (!std::isfinite(height) || !(height > 0)) return std::nullopt;
    return std::min(height, kMaximumRowHeight);
}

bool LKComicDisplayController::storeRowHeight(const std::string& urlStr, const std::shared_ptr<ui::Image>& image)
{
    return image && storeRowHeight(urlStr, image->size());
}

bool LKComicDisplayController::storeRowHeight(const std::string& urlStr, ui::Size imageSize)
{
    // The first height stored for a URL stays, so a row never resizes once it has one. The result
    // is true only when a new height was stored and a reload queued.
    if (m_tableViewRowHeightDict.count(urlStr)) return false;
    auto height = rowHeightForImageSize(imageSize, screenBounds().width());
    if (!height) return false;
    m_tableViewRowHeightDict[urlStr] = *height;
    queueReload();
    return true;
}

void LKComicDisplayController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Only the table's scrolling decodes pages, not the zoom container's.
    if (&scrollView == m_tableView.get()) decodePagesAroundViewport();
}

void LKComicDisplayController::decodePagesAroundViewport()
{
    auto visible = tableView()->indexPathsForVisibleRows();
    if (visible.empty()) return;
    auto [first, last] = std::minmax_element(visible.begin(), visible.end(),
                                             [](const ui::IndexPath& a, const ui::IndexPath& b) { return a.row < b.row; });
    // The window spans from kPagesDecodedBehind rows above the first visible row to
    // kPagesDecodedAhead rows below the last, clamped to 0 and to the last index.
    int from = std::max(0, first->row - kPagesDecodedBehind);
    int to = std::min(static_cast<int>(m_itemArrM.size()) - 1, last->row + kPagesDecodedAhead);
    for (int row = from; row <= to; ++row) {
        std::string urlStr = m_itemArrM[static_cast<std::size_t>(row)]->icon().value_or("");
        // Pages already decoded are skipped; decodeCachedPage itself skips those still being
        // decoded.
        if (!KVBWebCache::decodedImageWithKey(urlStr)) decodeCachedPage(urlStr);
    }
}

bool LKComicDisplayController::decodeCachedPage(const std::string& urlStr)
{
    // A page with no icon is never decoded.
    if (urlStr.empty()) return false;
    // true for a page already being decoded, so configureCell shows the placeholder rather than
    // starting a download.
    if (m_pagesBeingDecoded.count(urlStr)) return true;
    std::weak_ptr<LKComicDisplayController> weak = sharedAs<LKComicDisplayController>();
    auto size = KVBWebCache::decodeImageWithKey(urlStr, [weak, urlStr](std::shared_ptr<ui::Image> image) {
        if (auto self = weak.lock()) self->takeDecodedPage(urlStr, image);
    });
    // No size means the page is not in the cache, so the caller downloads it.
    if (!size) return false;
    // Prevents a second decode of the same page; takeDecodedPage removes the entry.
    m_pagesBeingDecoded.insert(urlStr);
    // The row takes its height now, so that the page fills in later without moving anything.
    storeRowHeight(urlStr, *size);
    return true;
}

void LKComicDisplayController::takeDecodedPage(const std::string& urlStr, const std::shared_ptr<ui::Image>& image)
{
    // Removed first, so a page whose decode failed can be tried again on a later scroll or cell
    // setup.
    m_pagesBeingDecoded.erase(urlStr);
    if (image) storeRowHeight(urlStr, image);
    // The rows in view showing that page take it in place of the placeholder; a cached page
    // that does not decode is downloaded again.
    for (const auto& path : tableView()->indexPathsForVisibleRows()) {
        // Skips rows out of range and rows showing another page.
        if (path.row < 0 || static_cast<std::size_t>(path.row) >= m_itemArrM.size() ||
            m_itemArrM[static_cast<std::size_t>(path.row)]->icon() != urlStr)
            continue;
        auto cell = std::dynamic_pointer_cast<LKDisplayCell>(tableView()->cellForRowAtIndexPath(path));
        auto page = cell ? cell->iconImageView() : nullptr;
        if (!page) continue;
        if (image) {
            page->setImage(image);
        } else {
            downloadPage(*page, urlStr);
        }
    }
}

double LKComicDisplayController::placeholderHeight() const
{
    auto placeholder = ui::Image::named(kPlaceholderName);
    // Zero when the placeholder image is missing.
    return placeholder ? placeholder->size().height : 0;
}

void LKComicDisplayController::configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath)
{
    auto* display = dynamic_cast<LKDisplayCell*>(&cell);
    auto page = display ? display->iconImageView() : nullptr;
    if (!page) return;
    // A row past the page list shows no image.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_itemArrM.size()) {
        page->setImage(nullptr);
        return;
    }
    std::string urlStr = m_itemArrM[static_cast<std::size_t>(indexPath.row)]->icon().value_or("");
    // A decoded page is shown at once and records its height; this does nothing if the height is
    // already known.
    if (auto image = KVBWebCache::decodedImageWithKey(urlStr)) {
        page->setImage(image);
        storeRowHeight(urlStr, image);
        return;
    }
    // A page not decoded yet shows the placeholder until it is; nothing is decoded here.
    if (decodeCachedPage(urlStr)) {
        page->setImage(ui::Image::named(kPlaceholderName));
        return;
    }
    // A page neither decoded nor cached is downloaded behind the placeholder.
    downloadPage(*page, urlStr);
}

void LKComicDisplayController::downloadPage(ui::ImageView& page, const std::string& urlStr)
{
    std::weak_ptr<LKComicDisplayController> weak = sharedAs<LKComicDisplayController>();
    KVBWebCache::kvb_setImageWithUrlStr(page, urlStr, kPlaceholderName, [weak, urlStr](std::shared_ptr<ui::Image> image) {
        auto self = weak.lock();
        // A failed download stores nothing, so the row keeps the placeholder height.
        if (self && image) self->storeRowHeight(urlStr, image);
    });
}

// ---- Bars and chapters

void LKComicDisplayController::tapTableView(ui::GestureRecognizer&)
{
    m_bootomViewIsShow = !m_bootomViewIsShow;
    // The flag is passed as hidden: when it becomes true the bars slide away, and when it becomes
    // false they return.
    slideBars(m_bootomViewIsShow);
}

void LKComicDisplayController::slideBars(bool hidden)
{
    ui::Rect screen = screenBounds();
    double w = screen.width();
    double h = screen.height();
    auto navigation = navigationView();
    auto bar = bottomView();
    ui::View::animate(kBarsSlideDuration, [&] {
        // Hidden bars move off screen as 1-point-wide strips, the top bar past the right edge at x
        // = w and the bottom bar past the left edge at x = −w; shown bars get their full-width
        // frames back.
        navigation->setFrame(hidden ? ui::Rect{w, 0, 1, kNavigationHeight} : ui::Rect{0, 0, w, kNavigationHeight});
        bar->setFrame(hidden ? ui::Rect{-w, h - kBottomBarHeight, 1, kBottomBarHeight}
                             : ui::Rect{0, h - kBottomBarHeight, w, kBottomBarHeight});
    });
}

void LKComicDisplayController::readLastChapter()
{
    std::int64_t position = foundation::integerValue(m_order.value_or(""));
    // Any position below 2, including a missing or non-numeric order, shows the first-chapter
    // message.
    if (position < 2) {
        showBoundaryMessage(kFirstChapterMessage);
        return;
    }
    changeChapter(position - 1);
}

void LKComicDisplayController::readNextChapter()
{
    std::int64_t position = foundation::integerValue(m_order.value_or(""));
    std::size_t count = m_detailComicModel ? m_detailComicModel->chapter().size() : 0;
    // At or past the last chapter, for example position 5 of 5, the message shows instead of a
    // move.
    if (position >= 0 && static_cast<std::uint64_t>(position) >= count) {
        showBoundaryMessage(kLastChapterMessage);
        return;
    }
    changeChapter(position + 1);
}

void LKComicDisplayController::changeChapter(std::int64_t order)
{
    // The order is stored before openChapter, setHistory and the request read it; the steps repeat
    // viewDidLoad's sequence.
    m_order = std::to_string(order);
    if (openChapter()) kit::ProgressHUD::shared()->show();
    setHistory();
    initUI();
    getChapterData();
}

void LKComicDisplayController::showBoundaryMessage(const char* message)
{
    kit::ProgressHUD::shared()->showInfo(message);
    // The message is removed after kMessageDuration.
    foundation::RunLoop::main().postDelayed(kMessageDuration, [] { kit::ProgressHUD::shared()->dismiss(); });
}

// ---- Table and zoom

int LKComicDisplayController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_itemArrM.size()); }

std::shared_ptr<ui::TableViewCell> LKComicDisplayController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCell(kCellIdentifier, indexPath);
    // When no cell is dequeued, an empty plain cell keeps the table going.
    if (!cell) return std::make_shared<ui::TableViewCell>();
    configureCell(*cell, indexPath);
    return cell;
}

std::optional<double> LKComicDisplayController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_itemArrM.size()) return placeholderHeight();
    auto found = m_tableViewRowHeightDict.find(m_itemArrM[static_cast<std::size_t>(indexPath.row)]->icon().value_or(""));
    if (found == m_tableViewRowHeightDict.end()) return placeholderHeight();
    // Heights are floored, so 562.5 gives 562; a missing height, an out-of-range row or a value
    // under 1 gives the placeholder's height.
    double height = std::floor(found->second);
    return height < 1 ? placeholderHeight() : height;
}

std::shared_ptr<ui::View> LKComicDisplayController::viewForZoomingInScrollView(ui::ScrollView& scrollView)
{
    auto scroll = backGroungScrollView();
    // Only the table zooms, and only inside the zoom container; for any other scroll view no view
    // is returned, so nothing zooms.
    return scroll && &scrollView == scroll.get() ? m_tableView : nullptr;
}
