/*
 * Runs the home grid. setHomePageModel takes a record, keeps each carousel entry that has a cover
 * as the banner list, copies sections 0 to 2, and queues a grid reload. The data-source methods
 * read the record itself through comicsOfSection and categories, so a reload always shows the
 * record current at that moment. The banner sits in the grid's top inset at a negative y.
 * scrollViewDidScroll stretches it on a pull-down, caps the pull, and fades the navigation view in
 * on an upward scroll. Taps and header links push detail, list or search screens, and every
 * closure holds this screen weakly.
 */
#include "comics/LKHomeContentController.h"

#include "comics/LKClassificationCell.h"
#include "comics/LKComicDetailController.h"
#include "comics/LKComicListController.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKNomalCell.h"
#include "comics/LKSearchViewController.h"
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// Static empties returned by reference when there is no record or no such group, so the returned
// reference outlives the call.
const std::vector<std::shared_ptr<LKComicModel>> kNoComics;
const std::vector<std::shared_ptr<LKClassificationModel>> kNoCategories;

const ui::NibRegistration kHomeContentFile(LKHomeContentController::kNibName, LKListFile::grid<LKHomeContentController>);

} // namespace

LKHomeContentController::~LKHomeContentController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

double LKHomeContentController::screenWidth() { return ui::Screen::main().bounds().width(); }

// Three columns share the width with four gaps of 5: the two section insets and two item spacings.
// At a width of 375 that is (375 - 20) / 3 ≈ 118.3.
double LKHomeContentController::itemWidth() { return (screenWidth() - 4 * kSectionInset) / 3; }

// At a width of 375 this is 0.6 × 375 = 225.
double LKHomeContentController::bannerHeight() { return kBannerHeightFraction * screenWidth(); }

void LKHomeContentController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
}

void LKHomeContentController::initUI()
{
    // The whole bar, title and search button included, stays invisible while the banner is in
    // full view; scrolling fades it in.
    navigationView()->setAlpha(0);
    // The title is set while the bar is transparent. It shows only as scrollViewDidScroll raises
    // the alpha.
    setNavigationTitleText("首页");
    addSearchButton();
    initCollcetionView();
}

void LKHomeContentController::addSearchButton()
{
    auto search = ui::Button::make(ui::ButtonType::Custom, {0, 0, kSearchButtonSide, kSearchButtonSide});
    search->setImage(ui::Image::named("nav_search_n"), ui::ControlStateNormal);
    search->setImage(ui::Image::named("nav_search_h"), ui::ControlStateHighlighted);
    search->setImage(ui::Image::named("nav_search_s"), ui::ControlStateSelected);
    // Weak, so the button's target does not keep the screen alive.
    std::weak_ptr<LKHomeContentController> weak = sharedAs<LKHomeContentController>();
    search->addTarget(weak, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->searchButtonClick(sender);
    }, ui::ControlEventTouchUpInside);
    setNavigationRightButton(search);
}

void LKHomeContentController::initCollcetionView()
{
    // Without a grid from the interface file nothing is set up, and the banner is not created here
    // either.
    if (!m_collectionView) return;
    // At index 0 the banner lies under the cells. Its frame starts at -height, so it fills the
    // inset set below.
    m_collectionView->insertSubview(banner(), 0);
    m_collectionView->setBackgroundColor(ui::Color::clear());
    // The top inset equals the banner's height, so the grid rests at offset -bannerHeight.
    // scrollViewDidScroll treats that offset as `top`.
    m_collectionView->setContentInset({bannerHeight(), 0, 0, 0});
    m_collectionView->registerNib(LKNomalCell::kNibName, LKNomalCell::kReuseIdentifier);
    m_collectionView->registerNib(LKClassificationCell::kNibName, LKClassificationCell::kReuseIdentifier);
    m_collectionView->registerNibForSupplementaryView(LKHomeHeaderView::kNibName,
                                                      ui::CollectionView::kElementKindSectionHeader, kHeaderIdentifier);
    // The footer is a plain view made by this closure, with no interface file.
    m_collectionView->registerClassForSupplementaryView(ui::CollectionView::kElementKindSectionFooter,
                                                        kFooterIdentifier,
                                                        [] { return std::make_shared<ui::CollectionReusableView>(); });
}

const std::shared_ptr<LKBannerView>& LKHomeContentController::banner()
{
    if (!m_banner) {
        double height = bannerHeight();
        // A y of -height places the banner in the inset above the content origin, e.g. at -225
        // with a height of 225.
        m_banner = LKBannerView::initWithFrame({0, -height, screenWidth(), height});
        std::weak_ptr<LKHomeContentController> weak = sharedAs<LKHomeContentController>();
        m_banner->setPush([weak](const std::shared_ptr<LKComicModel>& model) {
            if (auto self = weak.lock()) self->pushComicDetailControllerWithComicModel(model);
        });
        // bannerArrM() makes an empty list if none is set yet, so the banner never receives a null
        // list.
        m_banner->setBannerArrM(bannerArrM());
    }
    return m_banner;
}

const std::shared_ptr<LKHomeContentController::BannerList>& LKHomeContentController::bannerArrM()
{
    if (!m_bannerArrM) m_bannerArrM = std::make_shared<BannerList>();
    return m_bannerArrM;
}

void LKHomeContentController::setBannerArrM(std::shared_ptr<BannerList> banners)
{
    m_bannerArrM = std::move(banners);
    // If the banner does not exist yet, banner() creates it with this same list, and then it is
    // handed over again.
    banner()->setBannerArrM(m_bannerArrM);
}

void LKHomeContentController::setHomePageModel(std::shared_ptr<LKHomePageModel> model)
{
    m_homePageModel = std::move(model);
    // A fresh list for each answer. Null entries and entries without a cover are dropped, and a
    // null record clears the banner.
    auto banners = std::make_shared<BannerList>();
    if (m_homePageModel) {
        for (const auto& entry : m_homePageModel->carousel_figure()) {
            if (entry && entry->cover()) banners->push_back(entry);
        }
    }
    setBannerArrM(banners);
    // Copies of the vectors as they are now. The grid does not read these copies.
    m_boutiquesArrM = comicsOfSection(0);
    m_rankingsArrM = comicsOfSection(1);
    m_newsArrM = comicsOfSection(2);
    collectionViewReloadDataDispatchAsync();
}

void LKHomeContentController::collectionViewReloadDataDispatchAsync()
{
    // The closure reads the record only when it runs, so it reloads whatever setHomePageModel
    // stored last.
    LKMainQueueHop::run<LKHomeContentController>(sharedAs<LKHomeContentController>(), LKMainQueueHop::Hold::Weak,
                                                  [](LKHomeContentController& self) {
                                                      if (self.m_collectionView) self.m_collectionView->reloadData();
                                                  });
}

// ---- Reading the current record. Every index is checked against it: the grid may ask with
// counts taken from an earlier answer until its queued reload has run.

const std::vector<std::shared_ptr<LKComicModel>>& LKHomeContentController::comicsOfSection(int section) const
{
    const LKHomePageModel* page = m_homePageModel.get();
    if (!page) return kNoComics;
    // A section needs its group object too. A missing group gives an empty section, not an error.
    if (section == 0 && page->boutiques()) return page->boutiques()->boutique();
    if (section == 1 && page->rankings()) return page->rankings()->ranking();
    if (section == 2 && page->news()) return page->news()->comic_new();
    return kNoComics;
}

const std::vector<std::shared_ptr<LKClassificationModel>>& LKHomeContentController::categories() const
{
    // The categories come straight from the record, not from m_classificationArrM.
    return m_homePageModel ? m_homePageModel->classification() : kNoCategories;
}

std::shared_ptr<LKComicModel> LKHomeContentController::comicAt(const ui::IndexPath& indexPath) const
{
    return LKRows::at(comicsOfSection(indexPath.section), indexPath.item());
}

std::shared_ptr<LKClassificationModel> LKHomeContentController::categoryAt(const ui::IndexPath& indexPath) const
{
    // Categories are read only for section 3. Any other section gives null, even if the index
    // would fit.
    if (indexPath.section != kClassificationSection) return nullptr;
    return LKRows::at(categories(), indexPath.item());
}

// ---- Grid contents.

int LKHomeContentController::numberOfSectionsInCollectionView(ui::CollectionView&) { return kSectionCount; }

int LKHomeContentController::numberOfItemsInSection(ui::CollectionView&, int section)
{
    // Any section other than 3 counts its comics. Sections outside 0 to 2 get kNoComics and so
    // count zero.
    if (section == kClassificationSection) return static_cast<int>(categories().size());
    return static_cast<int>(comicsOfSection(section).size());
}

std::shared_ptr<ui::CollectionViewCell> LKHomeContentController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                        const ui::IndexPath& indexPath)
{
    if (indexPath.section == kClassificationSection) {
        auto cell = std::dynamic_pointer_cast<LKClassificationCell>(
            view.dequeueReusableCell(LKClassificationCell::kReuseIdentifier, indexPath));
        if (cell) cell->setClassModel(categoryAt(indexPath));
        return cell;
    }
    // Every section except 3 uses the comic cell.
    auto cell =
        std::dynamic_pointer_cast<LKNomalCell>(view.dequeueReusableCell(LKNomalCell::kReuseIdentifier, indexPath));
    if (cell) cell->setComicModel(comicAt(indexPath));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> LKHomeContentController::viewForSupplementaryElementOfKind(
    ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath)
{
    if (kind == ui::CollectionView::kElementKindSectionHeader) return headerForSection(view, indexPath);
    if (kind == ui::CollectionView::kElementKindSectionFooter) {
        // Both properties are set on every dequeue, so a reused footer always ends clear and fully
        // opaque.
        auto footer = view.dequeueReusableSupplementaryView(kind, kFooterIdentifier, indexPath);
        if (footer) {
            footer->setBackgroundColor(ui::Color::clear());
            footer->setAlpha(1);
        }
        return footer;
    }
    return nullptr;
}

std::shared_ptr<ui::CollectionReusableView> LKHomeContentController::headerForSection(ui::CollectionView& view,
                                                                                      const ui::IndexPath& indexPath)
{
    auto header = std::dynamic_pointer_cast<LKHomeHeaderView>(view.dequeueReusableSupplementaryView(
        ui::CollectionView::kElementKindSectionHeader, kHeaderIdentifier, indexPath));
    if (!header) return nullptr;
    // Unhidden on every dequeue, because the default case hides it. A header reused from section 3
    // would otherwise keep the link hidden.
    header->moreButton()->setHidden(false);
    // Weakly held: the header lives in the grid this screen owns.
    std::weak_ptr<LKHomeContentController> weak = sharedAs<LKHomeContentController>();
    // The closure is replaced on every dequeue, so a reused header calls back with its current
    // title and URL.
    header->setButtonClick([weak](const std::string& title, const std::string& url) {
        if (auto self = weak.lock()) self->pushComicListControllerWithTitle(title, url);
    });
    const LKHomePageModel* page = m_homePageModel.get();
    switch (indexPath.section) {
    case 0:
        // The title is the group's name. It is empty when the record, the group or the name is
        // missing, yet the "more" URL is still set.
        header->titleLabel()->setText(page && page->boutiques() ? page->boutiques()->name().value_or("") : "");
        // The template keeps its PageNumber word. No value pair is passed, so the list fills only
        // the page.
        header->setLoadMoreUrl(LKServerAddress::urlWithPath(kBoutiqueTemplate));
        break;
    case 1:
        header->titleLabel()->setText(page && page->rankings() ? page->rankings()->name().value_or("") : "");
        header->setLoadMoreUrl(LKServerAddress::urlWithPath(kRankingTemplate));
        break;
    case 2:
        header->titleLabel()->setText(page && page->news() ? page->news()->name().value_or("") : "");
        header->setLoadMoreUrl(LKServerAddress::urlWithPath(kNewTemplate));
        break;
    default:
        // Covers section 3 and any section outside 0 to 3.
        header->titleLabel()->setText(kClassificationTitle);
        header->moreButton()->setHidden(true);
        break;
    }
    return header;
}

void LKHomeContentController::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath)
{
    if (indexPath.section == kClassificationSection) {
        auto cell = std::dynamic_pointer_cast<LKClassificationCell>(view.cellForItemAtIndexPath(indexPath));
        // A tap on an item the current record no longer has does nothing.
        if (!cell || !cell->classModel() || !categoryAt(indexPath)) return;
        // The pushed title and id come from the cell's model. categoryAt only confirms that the
        // record still has that index.
        const auto& category = *cell->classModel();
        // The id is server text: the list fills the template with it and the page number at once.
        pushComicListControllerWithTitle(category.name().value_or(""),
                                         LKServerAddress::urlWithPath(kClassificationTemplate),
                                         {kComicIdWord, category.class_id().value_or("")});
        return;
    }
    // Only sections 0 to 2 hold comics. Any other section is ignored.
    if (indexPath.section < 0 || indexPath.section > 2) return;
    auto cell = std::dynamic_pointer_cast<LKNomalCell>(view.cellForItemAtIndexPath(indexPath));
    // Both the cell and the record must have an item. The cell's model is the one pushed.
    if (!cell || !cell->comicModel() || !comicAt(indexPath)) return;
    pushComicDetailControllerWithComicModel(cell->comicModel());
}

// ---- Flow layout.

std::optional<ui::Size> LKHomeContentController::sizeForItemAtIndexPath(ui::CollectionView&,
                                                                         const ui::IndexPath& indexPath)
{
    double width = itemWidth();
    if (indexPath.section == kClassificationSection)
        return ui::Size{width, width + LKClassificationCell::kTitleHeight};
    // Comic covers are 1.3 times as tall as wide, e.g. 118.3 × 1.3 ≈ 153.8.
    return ui::Size{width, width * kComicAspect};
}

std::optional<ui::EdgeInsets> LKHomeContentController::insetForSectionAtIndex(ui::CollectionView&, int)
{
    return ui::EdgeInsets{kSectionInset, kSectionInset, kSectionInset, kSectionInset};
}

std::optional<double> LKHomeContentController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kLineSpacing;
}

std::optional<double> LKHomeContentController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int)
{
    return kItemSpacing;
}

std::optional<ui::Size> LKHomeContentController::referenceSizeForHeaderInSection(ui::CollectionView&, int)
{
    return ui::Size{screenWidth(), LKHomeHeaderView::kHeight};
}

std::optional<ui::Size> LKHomeContentController::referenceSizeForFooterInSection(ui::CollectionView&, int section)
{
    // Categories get a zero-height footer; every other section gets 10.
    return ui::Size{screenWidth(), section == kClassificationSection ? 0 : kFooterHeight};
}

// ---- Scrolling.

void LKHomeContentController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Scroll views other than the grid are ignored.
    if (&scrollView != m_collectionView.get()) return;
    double y = scrollView.contentOffset().y;
    double top = -bannerHeight();
    // At a width of 375: top = -225 and limit = -325. An offset of -260 stretches the banner, -340
    // is clamped to -325, and anything from -225 upward fades the bar. An offset of exactly -325
    // matches no branch.
    double limit = top - kMaxPullDistance;
    if (y > limit && y < top) {
        stretchBanner(y);
    } else if (y < limit) {
        scrollView.setContentOffset({0, limit});
        // Setting the offset ends the scroll view's own motion. When a released pull carried
        // the grid past the limit, that motion was its spring back, so the return is started
        // again here rather than leaving the grid held open.
        if (!scrollView.isDragging()) scrollView.setContentOffset({0, top}, true);
    } else if (y >= top) {
        // The alpha grows from 0 at rest to 1 once the grid is scrolled bannerHeight +
        // kNavigationHeight past rest. With a 225 banner, an offset of 0 gives 225 / (225 +
        // kNavigationHeight).
        double alpha = std::min(1.0, (y - top) / (bannerHeight() + kNavigationHeight));
        navigationView()->setAlpha(alpha);
    }
}

// The banner reaches from the visible top of the grid down to the first section, and its
// image grows with it about its centre.
void LKHomeContentController::stretchBanner(double offsetY)
{
    // The frame runs from the offset down to y = 0, the content origin. At -260 it is 260 tall.
    banner()->setFrame({0, offsetY, screenWidth(), -offsetY});
    if (auto current = banner()->getCurrentView()) {
        // The ratio of the stretched height to the resting height, e.g. 260 / 225 ≈ 1.16.
        double scale = -offsetY / bannerHeight();
        current->setTransform(ui::AffineTransform::scale(scale, scale));
    }
}

// ---- Leaving the home tab.

void LKHomeContentController::searchButtonClick(ui::Control&)
{
    auto search = std::make_shared<LKSearchViewController>(LKSearchViewController::kNibName);
    if (auto* navigation = navigationController()) navigation->pushViewController(search, true);
}

void LKHomeContentController::addRippleToKeyWindow()
{
    // The ripple is added to the key window's layer before the push, so it plays over the
    // transition. Without a key window, no ripple plays.
    if (auto* window = ui::Window::keyWindow())
        window->layer().addAnimation(ui::Transition{"rippleEffect", "", kRippleDuration});
}

void LKHomeContentController::pushComicDetailControllerWithComicModel(const std::shared_ptr<LKComicModel>& model)
{
    auto detail = std::make_shared<LKComicDetailController>(LKComicDetailController::kNibName);
    detail->setComicModel(model);
    addRippleToKeyWindow();
    if (auto* navigation = navigationController()) navigation->pushViewController(detail, true);
}

void LKHomeContentController::pushComicListControllerWithTitle(const std::string& title, const std::string& urlString,
                                                               std::pair<std::string, std::string> value)
{
    // Always made from the interface file "LKComicListController".
    auto list = std::make_shared<LKComicListController>("LKComicListController");
    list->setNavTitle(title);
    list->setComicListUrl(urlString);
    // Headers pass the default empty pair. Categories pass ComicId with the category's id.
    list->setComicListValue(std::move(value.first), std::move(value.second));
    addRippleToKeyWindow();
    if (auto* navigation = navigationController()) navigation->pushViewController(list, true);
}
