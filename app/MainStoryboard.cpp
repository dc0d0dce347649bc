/*
 * Registers the storyboard "Main" through namespace-scope objects at static initialization: a
 * layout builder for the launch screen, and scene factories for the launch screen and the Me tab,
 * each making a new controller named with its layout; instantiate looks scenes up by identifier.
 */
#include "app/MainStoryboard.h"

#include "account/LKMeViewController.h"
#include "app/LaunchScreenViewController.h"
#include "data/LKColors.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

namespace {

// The launch screen's layout: the launch image fills the screen on the brand red it is drawn
// on, so the edges that the zoom reveals match the picture.
std::shared_ptr<ui::View> buildLaunchScreen(ui::ViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);
    root->setBackgroundColor(LKColors::brandRed());
    auto image = std::make_shared<ui::ImageView>(screen);
    image->setImage(ui::Image::named(MainStoryboard::kLaunchImage));
    // Aspect fill keeps the picture covering the whole screen, cropping rather than leaving bars.
    image->setContentMode(ui::ContentMode::ScaleAspectFill);
    image->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(image);
    // The controller keeps only a weak reference, so the image lives as long as root holds it; an
    // owner of another type gets the layout with no outlet connected.
    if (auto* launch = dynamic_cast<LaunchScreenViewController*>(owner)) launch->setLaunchScreen(image);
    return root;
}

const ui::NibRegistration kLaunchScreenLayout(MainStoryboard::kLaunchScreenLayout, buildLaunchScreen);

const ui::SceneRegistration kLaunchScreenScene(MainStoryboard::kName, MainStoryboard::kLaunchScreenScene, [] {
    return std::make_shared<LaunchScreenViewController>(MainStoryboard::kLaunchScreenLayout);
});

const ui::SceneRegistration kMeScene(MainStoryboard::kName, MainStoryboard::kMeScene,
                                     [] { return std::make_shared<LKMeViewController>(LKMeViewController::kSceneLayout); });

} // namespace

std::shared_ptr<ui::ViewController> MainStoryboard::instantiate(const std::string& identifier)
{
    return ui::Storyboard::instantiate(kName, identifier);
}
