/*
 * Builds the parts every demo screen shares, for subclasses that call DemoScreen::viewDidLoad
 * before adding their own views. The background is tiled from an image when one is found, then the
 * bar is added, then the back button, which goes inside the bar and so needs it first. bar()
 * exposes the bar so subclasses can place views relative to it.
 */
#include "tools/ui-driver/DemoScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tools/ui-driver/DemoTheme.h"

#include <algorithm>

namespace uidriver {

void DemoScreen::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // With no such image, the background is left as it was.
    if (auto tile = ui::Image::named("home_bg")) view()->setBackgroundColor(ui::Color::pattern(tile));
    addBar();
    addBackButton();
}

void DemoScreen::addBar()
{
    double width = view()->bounds().width();
    m_bar = ui::View::make(ui::Rect{0, 0, width, kBarHeight});
    m_bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    m_bar->setBackgroundColor(DemoTheme::brandRed());
    m_bar->layer().setShadowColor(ui::Color::black());
    m_bar->layer().setShadowOpacity(1);
    m_bar->layer().setShadowRadius(10);
    m_bar->layer().setShadowOffset({0, 0});
    auto title = std::make_shared<ui::Label>();
    title->setFont(ui::Font::boldSystemFont(17));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(m_titleText);
    // The title's natural width, capped at 70% of the view: for a 375-point view, at most 262.5.
    double titleWidth = std::min(title->sizeThatFits({0, 0}).width, width * 0.7);
    title->setFrame({(width - titleWidth) / 2, 20, titleWidth, 42});
    // Flexible side margins keep the title centred as the bar's width changes.
    title->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    m_bar->addSubview(title);
    view()->addSubview(m_bar);
}

void DemoScreen::addBackButton()
{
    auto* navigation = navigationController();
    // Only a screen pushed above another one gets a back button.
    if (!navigation || navigation->viewControllers().size() < 2) return;
    auto back = ui::Button::make(ui::ButtonType::System, {10, 24, 30, 30});
    if (auto image = ui::Image::named("diy_paint_back")) {
        back->setBackgroundImage(image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                                 ui::ControlStateNormal);
    }
    // Weak, so the button's action does not keep its own screen alive.
    std::weak_ptr<ui::ViewController> weakSelf = sharedAs<ui::ViewController>();
    back->addAction(
        [weakSelf](ui::Control&) {
            auto self = weakSelf.lock();
            if (self && self->navigationController()) self->navigationController()->popViewController(true);
        },
        ui::ControlEventTouchUpInside);
    m_bar->addSubview(back);
}

} // namespace uidriver
