#pragma once

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The storyboard "Main": the launch screen's scene "LaunchScreenView" (the launch image over
// the whole screen) and the Me tab's scene "Me". The scenes are registered with the
// storyboard registry when the program starts.
class MainStoryboard {
public:
    static constexpr const char* kName = "Main";
    static constexpr const char* kLaunchScreenScene = "LaunchScreenView";
    static constexpr const char* kMeScene = "Me";
    // The interface file of the launch screen's scene.
    static constexpr const char* kLaunchScreenLayout = "Main.LaunchScreenView";
    // The picture of the launch screen's scene.
    static constexpr const char* kLaunchImage = "launch_image";

    MainStoryboard() = delete;

    // A new screen of the scene; null for a scene the storyboard does not have.
    static std::shared_ptr<ui::ViewController> instantiate(const std::string& identifier);
};
