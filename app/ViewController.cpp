/*
 * Builds the first-launch guide: kPageCount full-screen images side by side in a paging scroll
 * view. A tap on the last page calls pushToHomePage, which stores a value under the first-loading
 * key and then makes the tab bar the window's root; AppDelegate checks only whether that key holds
 * a value at the next launch.
 */
#include "app/ViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <string>

void ViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    initUI();
}

void ViewController::initUI()
{
    ui::Size screen = ui::Screen::main().size();
    auto scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, screen.width, screen.height});
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    // The content is the page count times the screen width; on a 375-point screen, five pages give
    // 1875 points, one page per swipe.
    scrollView->setContentSize({kPageCount * screen.width, screen.height});

    for (int i = 0; i < kPageCount; ++i) {
        auto page = std::make_shared<ui::ImageView>(ui::Rect{i * screen.width, 0, screen.width, screen.height});
        page->setImage(ui::Image::named(pageImageName(i + 1)));
        if (i == kPageCount - 1) {
            page->setUserInteractionEnabled(true);
            // Captured weakly so that the recognizer does not keep the controller alive; once the
            // controller is gone, a tap does nothing.
            std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
            auto tap = ui::TapGestureRecognizer::make();
            tap->addTarget(weak, [weak](ui::GestureRecognizer&) {
                if (auto self = weak.lock()) self->pushToHomePage();
            });
            page->addGestureRecognizer(tap);
        }
        scrollView->addSubview(page);
    }
    view()->addSubview(scrollView);
}

void ViewController::pushToHomePage()
{
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, kNotFirstLoading);
    if (auto* delegate = AppDelegate::shared()) delegate->installTabBar();
}
