#include "app/LaunchScreenViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/Log.h"

LaunchScreenViewController::~LaunchScreenViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LaunchScreenViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    launchImageTransition(launchScreen());
}

void LaunchScreenViewController::launchImageTransition(const std::shared_ptr<ui::ImageView>& imageView)
{
    if (imageView) imageView->setAlpha(kStartAlpha);
    ui::View::animate(
        kDuration,
        [imageView] {
            if (!imageView) return;
            imageView->setAlpha(1.0);
            imageView->setTransform(ui::AffineTransform::scale(kZoom, kZoom));
        },
        // Whether the animation finished or was cut short, the app moves on to its tabs; the
        // launch screen goes with the old root.
        [](bool) {
            if (auto* delegate = AppDelegate::shared()) delegate->installTabBar();
        });
}
