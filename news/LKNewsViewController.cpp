/*
 * Runs the news tab: a strip of four tappable titles sits above a paged content view that holds
 * one child screen per title. viewDidLoad creates the children and labels, makes the controller
 * the content view's delegate and places page 0. While the content scrolls, the two labels around
 * the offset scale against each other and a pill slides between them. When scrolling settles, the
 * other labels shrink to scale 0, the page's view is placed on its first visit and the strip
 * scrolls toward the chosen title.
 */
#include "news/LKNewsViewController.h"

#include "data/LKColors.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenNib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The interface file: the title strip right under the navigation view, the paged content below
// it down to the bottom of the screen's view (which the tab bar shortens).
std::shared_ptr<ui::View> buildNewsScreen(ui::ViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    double stripBottom = LKViewController::kNavigationHeight + LKNewsViewController::kTitleHeight;

    auto strip = std::make_shared<ui::ScrollView>(
        ui::Rect{0, LKViewController::kNavigationHeight, screen.width(), LKNewsViewController::kTitleHeight});
    strip->setBackgroundColor(LKColors::navy());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    strip->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root->addSubview(strip);

    auto content = std::make_shared<ui::ScrollView>(ui::Rect{0, stripBottom, screen.width(), screen.height() - stripBottom});
    // Paging stops each swipe on a whole page, so the settled offset divided by the page width is
    // a page index.
    content->setPagingEnabled(true);
    content->setShowsHorizontalScrollIndicator(false);
    content->setShowsVerticalScrollIndicator(false);
    content->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(content);

    if (auto* news = dynamic_cast<LKNewsViewController*>(owner)) {
        news->setTitleScrollView(strip);
        news->setContentScrollView(content);
    }
    return root;
}

const ui::NibRegistration kNewsFile("LKNewsViewController", buildNewsScreen);

double mainScreenWidth() { return ui::Screen::main().bounds().width(); }

} // namespace

const std::vector<std::string>& LKNewsViewController::pageTitles()
{
    // Index i of these titles pairs with index i of the interface names below.
    static const std::vector<std::string> titles{"头条", "动漫视频", "游戏视频", "图片"};
    return titles;
}

const std::vector<std::string>& LKNewsViewController::pageNibNames()
{
    static const std::vector<std::string> names{"LKHeadLineViewController", "LKComicVideoViewController",
                                                "LKGameVideoViewController", "LKComicPicViewController"};
    return names;
}

LKNewsViewController::~LKNewsViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKNewsViewController::viewDidLoad()
{
    LKViewController::viewDidLoad();
    setNavigationTitleText("资讯");
    setHidenNavigationViewShadow(true);
    initChildViewControllerAndTitle();
    initContentScrollView();
}

const std::vector<std::string>& LKNewsViewController::childControllerTitleArrM()
{
    if (m_childControllerTitleArrM.empty()) m_childControllerTitleArrM = pageTitles();
    return m_childControllerTitleArrM;
}

ui::Size LKNewsViewController::getWidthWithText(const std::string& text)
{
    return ui::Font::boldSystemFont(kTitleMeasureFontSize).sizeOfText(text);
}

void LKNewsViewController::initChildViewControllerAndTitle()
{
    auto strip = titleScrollView();
    if (!strip) return;
    const auto& titles = childControllerTitleArrM();
    const auto& nibs = pageNibNames();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // An index past the name list gives nullptr here.
        auto child = i < nibs.size() ? ui::ScreenNib::instantiate(nibs[i]) : nullptr;
        // A page whose screen is not built into this program still gets a screen of its own.
        if (!child) child = std::make_shared<ui::ViewController>();
        // Children are added in title order, so a child's index is its page number for
        // changeContentViewWithIndex.
        addChildViewController(child);

        auto label = makeTitleLabel(static_cast<long>(i), titles[i], strip->frame().height());
        if (i == 0) {
            // The first page starts selected. The pill takes the scaled label's frame widened by
            // kPillInset on each side and made kPillTop shorter at top and bottom, and a corner
            // radius of half its height rounds its ends.
            label->setScale(1.0);
            auto pill = BGView();
            ui::Rect scaled = label->frame();
            double height = label->bounds().height() - 2 * kPillTop;
            pill->setFrame({scaled.x() - kPillInset, kPillTop, scaled.width() + 2 * kPillInset, height});
            pill->layer().setCornerRadius(height / 2);
        }
        m_titleLabelArrM.push_back(label);
        strip->addSubview(label);
    }
    strip->setContentSize({mainScreenWidth(), 0});
}

std::shared_ptr<KVBTitleLabel> LKNewsViewController::makeTitleLabel(long index, const std::string& title,
                                                                    double stripHeight)
{
    auto label = std::make_shared<KVBTitleLabel>();
    label->setIndex(index);
    label->setFrame({0, 0, getWidthWithText(title).width, kTitleHeight});
    // Each title gets an equal slot across the screen and is centred in it. On a 375-point screen
    // the slot is 93.75, so index 2 centres at 46.875 + 187.5 = 234.375.
    double slot = mainScreenWidth() / static_cast<double>(childControllerTitleArrM().size());
    label->setCenter({slot * 0.5 + static_cast<double>(index) * slot, stripHeight / 2});
    label->setText(title);
    // The handler holds the controller only weakly, so the label's gesture does not keep it alive,
    // and the handler does nothing once the controller is gone.
    std::weak_ptr<LKNewsViewController> weak = sharedAs<LKNewsViewController>();
    auto tap = ui::TapGestureRecognizer::make();
    tap->addTarget(weak, [weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        auto* tapRecognizer = dynamic_cast<ui::TapGestureRecognizer*>(&recognizer);
        if (self && tapRecognizer) self->titleTap(*tapRecognizer);
    });
    label->addGestureRecognizer(tap);
    return label;
}

std::shared_ptr<ui::View> LKNewsViewController::makeStripView()
{
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(LKColors::brandRed());
    if (auto strip = titleScrollView()) strip->addSubview(view);
    return view;
}

std::shared_ptr<ui::View> LKNewsViewController::BGView()
{
    // The pill is kept only as a weak handle; once that expires, a fresh view is made and added to
    // the strip.
    if (auto pill = m_BGView.lock()) return pill;
    auto pill = makeStripView();
    m_BGView = pill;
    return pill;
}

std::shared_ptr<ui::View> LKNewsViewController::tagView()
{
    if (auto tag = m_tagView.lock()) return tag;
    auto tag = makeStripView();
    m_tagView = tag;
    return tag;
}

void LKNewsViewController::initContentScrollView()
{
    auto content = contentScrollView();
    if (!content) return;
    content->setDelegate(sharedAs<LKNewsViewController>());
    // The content is one screen width per page, so four pages on a 375-point screen make 1500
    // points.
    content->setContentSize({mainScreenWidth() * static_cast<double>(childControllerTitleArrM().size()), 0});
    // Only page 0's view is placed now; each other page is placed when a scroll first settles on
    // it.
    changeContentViewWithIndex(0);
}

KVBTitleLabel* LKNewsViewController::labelAt(long index) const
{
    if (index < 0 || index >= pageCount()) return nullptr;
    return m_titleLabelArrM[static_cast<std::size_t>(index)].get();
}

void LKNewsViewController::titleTap(ui::TapGestureRecognizer& recognizer)
{
    auto* label = dynamic_cast<KVBTitleLabel*>(recognizer.view());
    auto content = contentScrollView();
    if (!label || !content) return;
    // The offset is the page index times the page width, so title 2 on a 375-point page scrolls to
    // x = 750.
    content->setContentOffset({static_cast<double>(label->index()) * content->frame().width(), 0}, true);
}

void LKNewsViewController::changeContentViewWithIndex(long index)
{
    auto content = contentScrollView();
    const auto& children = childViewControllers();
    if (!content || index < 0 || static_cast<std::size_t>(index) >= children.size()) return;
    const auto& child = children[static_cast<std::size_t>(index)];
    // A child whose view is already loaded is taken as placed, so each page's view is added only
    // once.
    if (child->isViewLoaded()) return;
    auto& childView = child->view();
    // The content's bounds are its visible rectangle: the view lands on the page now shown.
    childView->setFrame(content->bounds());
    childView->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    content->addSubview(childView);
}

void LKNewsViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    double w = scrollView.frame().width();
    if (w <= 0 || pageCount() == 0) return;
    // This is the fractional page position: an offset of 562.5 on a 375-point page gives 1.5.
    double v = scrollView.contentOffset().x / w;
    // Pulled beyond either end: the titles stay as they are.
    if (v < 0 || v > static_cast<double>(pageCount() - 1)) return;
    tagView();
    // For a position of 1.5, labels 1 and 2 each get scale 0.5 and the pill sits halfway between
    // them. Exactly at the last page, the fraction is 0 and there is no right label.
    long left = std::clamp(static_cast<long>(v), 0L, pageCount() - 1);
    double fraction = v - static_cast<double>(left);
    KVBTitleLabel* leftLabel = labelAt(left);
    KVBTitleLabel* rightLabel = labelAt(left + 1);
    leftLabel->setScale(1 - fraction);
    if (rightLabel) rightLabel->setScale(fraction);
    ui::Rect rightFrame = rightLabel ? rightLabel->frame() : ui::Rect{};
    placePill(leftLabel->frame(), rightLabel ? &rightFrame : nullptr, fraction);
}

void LKNewsViewController::placePill(const ui::Rect& left, const ui::Rect* right, double fraction)
{
    auto pill = BGView();
    ui::Rect frame = pill->frame();
    double rightX = right ? right->x() : 0;
    double rightWidth = right ? right->width() : 0;
    // Each edge blends the two labels by the fraction and is widened by kPillInset: left x 20,
    // right x 110 and fraction 0.5 give x = 65 − kPillInset. Without a right label the fraction is
    // 0, so the zeroed right values drop out.
    double x = (1 - fraction) * left.x() + fraction * rightX - kPillInset;
    double width = (1 - fraction) * left.width() + fraction * rightWidth + 2 * kPillInset;
    // The pill keeps the top and height it got when the first title was laid out.
    pill->setFrame({x, frame.y(), width, frame.height()});
}

void LKNewsViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    scrollViewDidEndScrollingAnimation(scrollView);
}

void LKNewsViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    double w = scrollView.frame().width();
    auto strip = titleScrollView();
    if (w <= 0 || pageCount() == 0 || !strip) return;
    long index = std::clamp(static_cast<long>(scrollView.contentOffset().x / w), 0L, pageCount() - 1);
    KVBTitleLabel* selected = labelAt(index);
    // Centres the chosen title, bounded by the strip's content width less the page width. With
    // both widths at 375 the bound is 0, so the strip goes to offset 0.
    double target = std::max(0.0, selected->center().x - w / 2);
    target = std::min(target, strip->contentSize().width - w);
    for (const auto& label : m_titleLabelArrM) {
        // The selected label keeps the scale that scrolling gave it, which is 1 at a whole page.
        if (label.get() != selected) label->setScale(0);
    }
    changeContentViewWithIndex(index);
    strip->setContentOffset({target, strip->contentOffset().y}, true);
}
