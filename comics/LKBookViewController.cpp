#include "comics/LKBookViewController.h"

#include "comics/LKCollectionController.h"
#include "comics/LKComicListController.h"
#include "frame/LKServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

LKBookViewController::~LKBookViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKBookViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    initUI();
}

void LKBookViewController::viewWillAppear(bool animated)
{
    LKViewController::viewWillAppear(animated);
    // Favourites and history change on other screens; the ranking list keeps what it loaded.
    if (m_collectionController) m_collectionController->initCollectionData();
    if (m_historyController) m_historyController->initCollectionData();
}

std::string LKBookViewController::rankingListUrl()
{
    return LKServerAddress::urlWithPath(kRankingPath);
}

void LKBookViewController::initUI()
{
    segment();

    auto favourites = std::make_shared<LKCollectionController>();
    favourites->setType(LKCollectionTypeFavourite);
    m_collectionController = favourites;
    setChilidController(favourites);

    // Without a title the list takes its untitled look, which suits a child below this bar.
    auto ranking = std::make_shared<LKComicListController>();
    ranking->setComicListUrl(rankingListUrl());
    m_comicListController = ranking;
    setChilidController(ranking);

    auto history = std::make_shared<LKCollectionController>();
    history->setType(LKCollectionTypeHistory);
    m_historyController = history;
    setChilidController(history);

    // Below the bar, so that the bar's shadow falls on the child.
    view()->insertSubviewBelow(favourites->view(), navigationView().get());
    m_currentVC = favourites;
}

void LKBookViewController::setChilidController(const std::shared_ptr<ui::ViewController>& controller)
{
    if (!controller) return;
    ui::Rect screen = ui::Screen::main().bounds();
    auto& childView = controller->view();
    childView->setFrame({0, kNavigationHeight, screen.width(), screen.height() - kNavigationHeight});
    // The tab bar's container shortens this screen after it has loaded; the child follows.
    childView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    addChildViewController(controller);
}

std::shared_ptr<ui::SegmentedControl> LKBookViewController::segment()
{
    if (auto existing = m_segment.lock()) return existing;
    if (!navigationView()) {
        // The control lives in the navigation view, which loading the view makes (and fills).
        view();
        if (auto existing = m_segment.lock()) return existing;
    }
    auto control = makeSegment();
    setNavigationTitleView(control);
    m_segment = control;
    return control;
}

std::shared_ptr<ui::SegmentedControl> LKBookViewController::makeSegment()
{
    auto control = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"收藏", "排行", "历史"});
    control->setFrame({0, 0, kSegmentWidth, kSegmentHeight});
    control->setTintColor(ui::Color::black().withAlpha(kSegmentTintAlpha));
    control->setTitleTextAttributes({ui::Color::black(), ui::Font::systemFont(kSegmentFontSize)},
                                    ui::ControlStateNormal);
    control->setTitleTextAttributes({ui::Color::white(), std::nullopt}, ui::ControlStateSelected);
    std::weak_ptr<LKBookViewController> weak = sharedAs<LKBookViewController>();
    control->addTarget(weak, [weak](ui::Control& sender) {
        auto self = weak.lock();
        auto* segments = dynamic_cast<ui::SegmentedControl*>(&sender);
        if (self && segments) self->segmentAction(*segments);
    }, ui::ControlEventValueChanged);
    control->setSelectedSegmentIndex(kFavouriteSegment);
    return control;
}

std::shared_ptr<ui::ViewController> LKBookViewController::childForSegment(int index) const
{
    switch (index) {
    case kFavouriteSegment: return m_collectionController;
    case kRankingSegment: return m_comicListController;
    case kHistorySegment: return m_historyController;
    default: return nullptr;
    }
}

void LKBookViewController::segmentAction(ui::SegmentedControl& sender)
{
    auto target = childForSegment(sender.selectedSegmentIndex());
    if (!target) return;
    // A second choice while a switch runs would start from a child that is already leaving;
    // the running switch takes it up when it has finished.
    if (m_switching) return;
    replaceOldController(m_currentVC, target);
}

void LKBookViewController::switchToChosenSegment()
{
    auto control = m_segment.lock();
    auto target = control ? childForSegment(control->selectedSegmentIndex()) : nullptr;
    if (target && target != m_currentVC) replaceOldController(m_currentVC, target);
}

void LKBookViewController::replaceOldController(const std::shared_ptr<ui::ViewController>& oldController,
                                                const std::shared_ptr<ui::ViewController>& newController)
{
    if (!oldController || !newController || oldController == newController) return;
    // Only the child on screen can hand its place over.
    if (!isChild(oldController.get()) || !oldController->view()->superview()) return;
    addChildViewController(newController);
    // The new child's view takes the old one's place, also its size: it may have been out of
    // the view tree while this screen was resized.
    newController->view()->setFrame(oldController->view()->frame());
    std::weak_ptr<LKBookViewController> weak = sharedAs<LKBookViewController>();
    std::weak_ptr<ui::ViewController> weakOld = oldController, weakNew = newController;
    m_switching = true;
    transitionFromViewController(oldController, newController, kSwitchDuration,
                                 ui::AnimationOptionBeginFromCurrentState, {},
                                 [weak, weakOld, weakNew](bool finished) {
                                     if (auto self = weak.lock()) {
                                         self->finishReplacing(weakOld.lock(), weakNew.lock(), finished);
                                     }
                                 });
}

void LKBookViewController::finishReplacing(const std::shared_ptr<ui::ViewController>& oldController,
                                           const std::shared_ptr<ui::ViewController>& newController, bool finished)
{
    m_switching = false;
    if (!oldController || !newController) return;
    if (!finished) {
        m_currentVC = oldController;
        return;
    }
    newController->didMoveToParentViewController(this);
    oldController->willMoveToParentViewController(nullptr);
    oldController->removeFromParentViewController();
    m_currentVC = newController;
    switchToChosenSegment();
}
