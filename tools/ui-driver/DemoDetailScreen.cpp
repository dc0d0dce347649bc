/*
 * Lays out a chapter's detail under the bar that DemoScreen::viewDidLoad adds first: a rounded
 * banner 15 points below the bar with inset edges, a caption in the banner's lower 60 points over
 * a clear-to-dark gradient, a status label under the banner, and a centred button whose touch
 * changes the status text.
 */
#include "tools/ui-driver/DemoDetailScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tools/ui-driver/DemoTheme.h"

namespace uidriver {

void DemoDetailScreen::viewDidLoad()
{
    DemoScreen::viewDidLoad();
    double width = view()->bounds().width();
    // Inset 15 points on each side, so its width is the view's less 30.
    auto banner = std::make_shared<ui::ImageView>(ui::Rect{15, kBarHeight + 15, width - 30, 180});
    banner->setImage(ui::Image::named("banner_loading"));
    banner->setContentMode(ui::ContentMode::ScaleAspectFill);
    banner->setClipsToBounds(true);
    banner->layer().setCornerRadius(10);
    view()->addSubview(banner);

    // At y 120 within the 180-point banner, the caption fills the banner's bottom 60 points.
    auto caption = std::make_shared<ui::Label>(ui::Rect{0, 120, width - 30, 60});
    caption->setText("  " + m_chapter + " · 正在阅读");
    caption->setTextColor(ui::Color::white());
    caption->setFont(ui::Font::boldSystemFont(18));
    auto shade = ui::GradientLayer::make();
    // The gradient has the caption's size and runs from fully clear to 0.7 black.
    shade->setFrame({0, 0, width - 30, 60});
    shade->setColors({ui::Color(0, 0, 0, 0), ui::Color(0, 0, 0, 0.7)});
    caption->layer().addSublayer(shade);
    banner->addSubview(caption);

    auto status = std::make_shared<ui::Label>(ui::Rect{15, kBarHeight + 210, width - 30, 30});
    status->setText("未收藏");
    status->setTextColor(DemoTheme::navy());
    status->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(status);

    // Centred: for a 375-point view, x is (375 - 160) / 2 = 107.5.
    auto keep = ui::Button::make(ui::ButtonType::Custom, {(width - 160) / 2, kBarHeight + 250, 160, 44});
    keep->setTitle("收藏", ui::ControlStateNormal);
    keep->setBackgroundColor(DemoTheme::brandRed());
    // A radius of half the 44-point height rounds the ends fully.
    keep->layer().setCornerRadius(22);
    // Weak, so the button's action does not keep the label alive.
    std::weak_ptr<ui::Label> weakStatus = status;
    keep->addAction(
        [weakStatus](ui::Control&) {
            if (auto s = weakStatus.lock()) s->setText("已收藏");
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(keep);
}

} // namespace uidriver
