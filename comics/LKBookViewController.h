#pragma once

#include "frame/LKTabRootViewController.h"
#include "platform/ui/SegmentedControl.h"

#include <memory>
#include <string>

class LKCollectionController;
class LKComicListController;

// The Bookshelf tab's root screen, at the bottom of the tab's navigation stack. It holds three
// child screens, the favourites grid, the ranking list and the history grid, shows one at a
// time below its navigation view and switches between them with a segmented control in the
// middle of that view. Every time it comes on screen it refills both grids from their stores.
class LKBookViewController : public LKTabRootViewController {
public:
    static constexpr const char* kRankingPath =
        "/api/mh/getCartoonRankingMore.php?type=4&page=PageNumber&limit=12&os=ios";
    static constexpr double kSegmentWidth = 200;
    static constexpr double kSegmentHeight = 30;
    static constexpr double kSegmentFontSize = 16;
    static constexpr double kSegmentTintAlpha = 0.5;
    static constexpr double kSwitchDuration = 0.2;
    static constexpr int kFavouriteSegment = 0;
    static constexpr int kRankingSegment = 1;
    static constexpr int kHistorySegment = 2;

    LKBookViewController() = default;
    ~LKBookViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The switch in the navigation view, made and put there on first access.
    std::shared_ptr<ui::SegmentedControl> segment();
    void setSegment(const std::shared_ptr<ui::SegmentedControl>& segment) { m_segment = segment; }
    const std::shared_ptr<LKCollectionController>& collectionController() const { return m_collectionController; }
    void setCollectionController(std::shared_ptr<LKCollectionController> controller)
    {
        m_collectionController = std::move(controller);
    }
    const std::shared_ptr<LKComicListController>& comicListController() const { return m_comicListController; }
    void setComicListController(std::shared_ptr<LKComicListController> controller)
    {
        m_comicListController = std::move(controller);
    }
    const std::shared_ptr<LKCollectionController>& historyController() const { return m_historyController; }
    void setHistoryController(std::shared_ptr<LKCollectionController> controller)
    {
        m_historyController = std::move(controller);
    }
    const std::shared_ptr<ui::ViewController>& currentVC() const { return m_currentVC; }
    void setCurrentVC(std::shared_ptr<ui::ViewController> controller) { m_currentVC = std::move(controller); }

    void initUI();
    // Places a child below the navigation view and adds it as a child screen, which loads it.
    void setChilidController(const std::shared_ptr<ui::ViewController>& controller);
    void segmentAction(ui::SegmentedControl& sender);
    void replaceOldController(const std::shared_ptr<ui::ViewController>& oldController,
                              const std::shared_ptr<ui::ViewController>& newController);

    // The ranking list's address template on the configured content server.
    static std::string rankingListUrl();

private:
    std::shared_ptr<ui::SegmentedControl> makeSegment();
    std::shared_ptr<ui::ViewController> childForSegment(int index) const;
    void finishReplacing(const std::shared_ptr<ui::ViewController>& oldController,
                         const std::shared_ptr<ui::ViewController>& newController, bool finished);
    // Follows a segment chosen while the previous switch was running.
    void switchToChosenSegment();

    std::weak_ptr<ui::SegmentedControl> m_segment;
    std::shared_ptr<LKCollectionController> m_collectionController;
    std::shared_ptr<LKComicListController> m_comicListController;
    std::shared_ptr<LKCollectionController> m_historyController;
    std::shared_ptr<ui::ViewController> m_currentVC;
    bool m_switching = false;
};
