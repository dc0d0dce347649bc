#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <memory>

// The launch screen of every launch but the first: the launch image fades in and grows for
// 2 s from the window's first frame, then the tab bar replaces this screen as the window's root. Made from the scene
// "LaunchScreenView" of the storyboard "Main", which connects the image view outlet.
class LaunchScreenViewController : public ui::ViewController {
public:
    static constexpr double kStartAlpha = 0.6;
    static constexpr double kZoom = 1.15;
    static constexpr double kDuration = 2.0;

    using ui::ViewController::ViewController;
    ~LaunchScreenViewController() override;

    void viewDidLoad() override;
    void launchImageTransition(const std::shared_ptr<ui::ImageView>& imageView);

    std::shared_ptr<ui::ImageView> launchScreen() const { return m_launchScreen.lock(); }
    void setLaunchScreen(std::weak_ptr<ui::ImageView> imageView) { m_launchScreen = std::move(imageView); }

private:
    static void zoomIn(const std::shared_ptr<ui::ImageView>& imageView);

    std::weak_ptr<ui::ImageView> m_launchScreen;
};
