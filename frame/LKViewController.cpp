/*
 * Builds each screen's own navigation bar in viewDidLoad and lays out titles and side buttons on
 * it. viewDidLoad hides the system bar, creates m_navigationView and then the back button, whose
 * position depends on that bar. Every later setter dereferences m_navigationView, so none may run
 * before viewDidLoad. All side buttons go through placeButton, which takes its top edge from
 * sideButtonTop and keeps each button's own size. The shared progress indicator is restyled on
 * load and dismissed before the screen leaves.
 */
#include "frame/LKViewController.h"

#include "platform/kit/FullScreenBackSwipe.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

void LKViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Content starts below the bars and is not extended under them.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        // Keeps the system bar hidden while the back swipe runs.
        kit::FullScreenBackSwipe::setNavigationBarStaysHidden(*navigation, true);
    }
    // A pattern colour tiles the image across the whole view.
    view()->setBackgroundColor(ui::Color::pattern(ui::Image::named("home_bg")));
    // This must come before createBackButton, because placing a button reads the bar's height.
    createNavigationView();
    createBackButton();
    // The indicator is shared by the whole process, so every screen puts back the look it expects.
    auto hud = kit::ProgressHUD::shared();
    hud->setDefaultStyle(kit::HUDStyle::Dark);
    hud->setDefaultAnimationType(kit::HUDAnimationType::Native);
    hud->setDefaultMaskType(kit::HUDMaskType::None);
}

void LKViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // Together with the tab roots clearing it when they disappear, this hides the tab bar on
    // every screen pushed above a root while the roots keep it.
    setHidesBottomBarWhenPushed(true);
}

void LKViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Dismisses the indicator even if the screen's request has not answered yet.
    kit::ProgressHUD::shared()->dismiss();
}

double LKViewController::screenWidth() { return ui::Screen::main().bounds().width(); }

// On the 64-point bar this is 32 - 8 = 24, so the 30-point back button spans y 24 to 54.
double LKViewController::sideButtonTop() const { return m_navigationView->height() / 2 - kSideButtonRise; }

void LKViewController::createNavigationView()
{
    // The bar is pinned to the top-left corner and is as wide as the screen, not the view.
    auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, screenWidth(), kNavigationHeight});
    bar->setBackgroundColor(brandRed());
    ui::Layer& layer = bar->layer();
    layer.setShadowColor(ui::Color::black());
    layer.setShadowOpacity(1.0);
    layer.setShadowRadius(kShadowRadius);
    // A zero offset spreads the shadow evenly on all sides, and unmasked bounds let it draw
    // outside the bar.
    layer.setShadowOffset({0, 0});
    layer.setMasksToBounds(false);
    m_navigationView = bar;
    view()->addSubview(bar);
}

void LKViewController::createBackButton()
{
    auto back = ui::Button::make(ui::ButtonType::System, {0, 0, kBackButtonSide, kBackButtonSide});
    if (auto image = ui::Image::named("diy_paint_back")) {
        back->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                                 ui::ControlStateNormal);
    }
    // The button holds the screen only weakly, so the button's handler keeps no cycle alive; a tap
    // after the screen is gone does nothing.
    std::weak_ptr<LKViewController> weak = sharedAs<LKViewController>();
    back->addTarget(weak, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->backButtonAction();
    }, ui::ControlEventTouchUpInside);
    setNavgationLeftButton(back);
    // Decided once, here: a stack's root and a screen outside any stack have nothing to go back to.
    auto* navigation = navigationController();
    back->setHidden(!navigation || navigation->viewControllers().size() < 2);
}

void LKViewController::backButtonAction()
{
    // Outside a navigation stack, a tap does nothing.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void LKViewController::setHidenNavigationViewShadow(bool hidden)
{
    // Only the opacity changes; the colour and radius set at creation stay.
    m_navigationView->layer().setShadowOpacity(hidden ? 0.0 : 1.0);
}

void LKViewController::setNavigationBackgroundColor(const ui::Color& color)
{
    m_navigationView->setBackgroundColor(color);
}

void LKViewController::setNavigationAlpha(double alpha)
{
    m_navigationView->setBackgroundColor(m_navigationView->backgroundColor().withAlpha(alpha));
}

void LKViewController::setNavigationTitleView(const std::shared_ptr<ui::View>& titleView)
{
    // A null view is ignored.
    if (!titleView) return;
    ui::Rect bar = m_navigationView->bounds();
    // On the 64-point bar the centre is (width / 2, 39).
    titleView->setCenter({bar.width() / 2, bar.height() / 2 + kTitleViewDrop});
    m_navigationView->addSubview(titleView);
}

void LKViewController::setNavigationTitleText(const std::string& text)
{
    ui::Font font = ui::Font::boldSystemFont(kTitleFontSize);
    // The width is capped at 70% of the screen, 262.5 points on a 375-point screen; longer text is
    // cut at its tail.
    double width = std::min(font.sizeOfText(text).width, kTitleMaxWidthFraction * screenWidth());
    ui::Rect bar = m_navigationView->bounds();
    // The centre's y is 32 + 9 = 41 on the 64-point bar.
    ui::Point center{bar.width() / 2, bar.height() / 2 + kTitleDrop};

    // The label is reused only while it is still in the current bar; otherwise a new label is
    // built.
    if (m_navigationTitle && m_navigationTitle->superview() == m_navigationView.get()) {
        ui::Rect frame = m_navigationTitle->frame();
        frame.size.width = width;
        m_navigationTitle->setFrame(frame);
        m_navigationTitle->setText(text);
        m_navigationTitle->setCenter(center);
        return;
    }
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width, kTitleHeight});
    m_navigationTitle = label;
    label->setCenter(center);
    label->setTextColor(ui::Color::white());
    label->setNumberOfLines(1);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setFont(font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    m_navigationView->addSubview(label);
}

void LKViewController::placeButton(const std::shared_ptr<ui::Button>& button, double x)
{
    ui::Size size = button->frame().size;
    // Moves the button but keeps its size.
    button->setFrame({x, sideButtonTop(), size.width, size.height});
    m_navigationView->addSubview(button);
}

void LKViewController::setNavgationLeftButton(const std::shared_ptr<ui::Button>& button)
{
    // A null button is ignored.
    if (button) placeButton(button, kSideButtonInset);
}

void LKViewController::setNavigationRightButton(const std::shared_ptr<ui::Button>& button)
{
    // On a 375-point screen, a 30-point button gets x 335.
    if (button) placeButton(button, screenWidth() - button->width() - kSideButtonInset);
}

void LKViewController::setNavigationLeftButtons(const std::vector<std::shared_ptr<ui::Button>>& buttons)
{
    double x = kSideButtonInset;
    for (std::size_t i = 0; i < std::min<std::size_t>(buttons.size(), 2); ++i) {
        // A null entry is skipped without moving x.
        if (!buttons[i]) continue;
        placeButton(buttons[i], x);
        // Left buttons have no gap between them: for widths 30 and 40, x is 10 and then 40.
        x += buttons[i]->width();
    }
}

void LKViewController::setNavigationRightButtons(const std::vector<std::shared_ptr<ui::Button>>& buttons)
{
    double right = screenWidth() - kSideButtonInset;
    for (std::size_t i = 0; i < std::min<std::size_t>(buttons.size(), 2); ++i) {
        if (!buttons[i]) continue;
        placeButton(buttons[i], right - buttons[i]->width());
        // On a 375-point screen, widths 30 and 40 give x 335 and then 365 - 38 - 40 = 287.
        right -= buttons[i]->width() + kRightButtonsGap;
    }
}
