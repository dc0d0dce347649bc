#pragma once

#include "frame/LKTabRootViewController.h"
#include "news/KVBTitleLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TapGestureRecognizer;
}

// The News tab's root screen: a strip of four titles over four horizontally paged child
// screens (headlines, anime videos, game videos, pictures). While the pages move, the titles
// of the two pages in view grow and shrink in proportion and a brand-red pill slides between
// them. A child's view is added only once its page is first settled on, so a page the user
// never visits never loads or asks the server for anything; the headline page is shown at once.
// Children are made by the names of their interface files: a name without a screen yet gets a
// plain empty screen on its page.
class LKNewsViewController : public LKTabRootViewController, public ui::ScrollViewDelegate {
public:
    static constexpr double kPillInset = 5;
    static constexpr double kPillTop = 7;
    static constexpr double kTitleHeight = 40;
    static constexpr double kTitleMeasureFontSize = 17;

    // The pages' titles and the interface files of their screens, in page order.
    static const std::vector<std::string>& pageTitles();
    static const std::vector<std::string>& pageNibNames();

    using LKTabRootViewController::LKTabRootViewController;
    ~LKNewsViewController() override;

    void viewDidLoad() override;

    void initChildViewControllerAndTitle();
    void initContentScrollView();
    void titleTap(ui::TapGestureRecognizer& recognizer);
    void changeContentViewWithIndex(long index);
    static ui::Size getWidthWithText(const std::string& text);

    // ---- Content view delegate.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // ---- Outlets and parts.
    std::shared_ptr<ui::ScrollView> titleScrollView() const { return m_titleScrollView.lock(); }
    void setTitleScrollView(std::weak_ptr<ui::ScrollView> view) { m_titleScrollView = std::move(view); }
    std::shared_ptr<ui::ScrollView> contentScrollView() const { return m_contentScrollView.lock(); }
    void setContentScrollView(std::weak_ptr<ui::ScrollView> view) { m_contentScrollView = std::move(view); }
    const std::vector<std::string>& childControllerTitleArrM();
    const std::vector<std::shared_ptr<KVBTitleLabel>>& titleLabelArrM() const { return m_titleLabelArrM; }
    // The pill, made and added to the title strip on first use.
    std::shared_ptr<ui::View> BGView();
    // Made like the pill the first time the content moves; it never gets a frame, so never shows.
    std::shared_ptr<ui::View> tagView();

private:
    std::shared_ptr<ui::View> makeStripView();
    std::shared_ptr<KVBTitleLabel> makeTitleLabel(long index, const std::string& title, double stripHeight);
    void placePill(const ui::Rect& left, const ui::Rect* right, double fraction);
    // The title label of a page, or null outside the pages.
    KVBTitleLabel* labelAt(long index) const;
    long pageCount() const { return static_cast<long>(m_titleLabelArrM.size()); }

    std::weak_ptr<ui::ScrollView> m_titleScrollView;
    std::weak_ptr<ui::ScrollView> m_contentScrollView;
    std::vector<std::string> m_childControllerTitleArrM;
    std::vector<std::shared_ptr<KVBTitleLabel>> m_titleLabelArrM;
    std::weak_ptr<ui::View> m_BGView;
    std::weak_ptr<ui::View> m_tagView;
};
