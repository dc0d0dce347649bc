#include "app/LaunchScreenViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Window.h"

LaunchScreenViewController::~LaunchScreenViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LaunchScreenViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    launchImageTransition(launchScreen());
}

void LaunchScreenViewController::launchImageTransition(const std::shared_ptr<ui::ImageView>& imageView)
{
    if (imageView) imageView->setAlpha(kStartAlpha);
    // The launch comes before the window opens, so the 2 s are counted from the window's first
    // frame, which shows the image as it starts; counted from now, the zoom would be under way
    // before anyone could see it.
    auto* delegate = AppDelegate::shared();
    if (!delegate || !delegate->window()) return zoomIn(imageView);
    delegate->window()->afterFirstFrame([imageView] { zoomIn(imageView); });
}

void LaunchScreenViewController::zoomIn(const std::shared_ptr<ui::ImageView>& imageView)
{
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
