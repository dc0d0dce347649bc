// lumeko: the application in a phone-sized desktop window.
//
// Usage:
//   lumeko [--settings=FILE] [--home=DIR] [--fresh] [--key=value ...]
//
//   --settings=FILE  a JSON settings file (read before any --key=value, which override it)
//   --home=DIR       the app's home (Documents/, Library/); default $XDG_DATA_HOME/<bundle identifier>
//   --fresh          forget everything the app stored in its home first, as a new installation
//   --key=value      any setting, e.g. --serverBaseURL=http://127.0.0.1:18080
//
// Exit status: 0 when the window was closed, 2 for a bad argument, 3 when there is no display.

#include "app/AppDelegate.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/AudioOutput.h"
#include "platform/kit/MpvLibrary.h"
#include "platform/render/DisplayConnection.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;

const char kUsage[] = "usage: lumeko [--settings=FILE] [--home=DIR] [--fresh] [--key=value ...]\n";
const char kNoDisplay[] = "lumeko: no display ($DISPLAY and $WAYLAND_DISPLAY are unset).\n";
const char kHowToRun[] = "lumeko: run it on a desktop, or under a virtual display: xvfb-run -a ./run\n";

struct Arguments {
    bool fresh = false;
    bool help = false;
    std::vector<std::string> unknown;
};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Settings files go first so that every --key=value overrides them, wherever it stands.
Arguments parseArguments(int argc, char** argv)
{
    std::vector<std::string> files, others;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        (startsWith(arg, "--settings=") ? files : others).push_back(arg);
    }
    auto& settings = foundation::Settings::shared();
    settings.applyArguments(files);
    Arguments arguments;
    for (const auto& arg : settings.applyArguments(others)) {
        if (arg == "--fresh") {
            arguments.fresh = true;
        } else if (arg == "--help" || arg == "-h") {
            arguments.help = true;
        } else {
            arguments.unknown.push_back(arg);
        }
    }
    return arguments;
}

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Removes only the folders the app itself keeps in its home, never the home folder or
// anything else in it, since the home comes from the command line.
void forgetStoredData()
{
    std::filesystem::path home = foundation::Sandbox::home();
    for (const char* folder : {"Documents", "Library"}) {
        std::error_code error;
        std::filesystem::remove_all(home / folder, error);
        if (error) foundation::Log::format("lumeko: cannot remove %s: %s", (home / folder).c_str(), error.message().c_str());
    }
}

// Shows the window on the desktop until it is closed.
int runWindow(ui::Window& window)
{
    render::WindowHost host(window);
    if (!host.open()) {
        std::fprintf(stderr, "lumeko: %s\n%s", host.error().c_str(), kHowToRun);
        return kExitNoDisplay;
    }
    host.run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // One environment holds the process's services for the whole run; it is never released, as
    // threads of those services may still be finishing while the process exits.
    foundation::Environment::install(std::make_shared<foundation::Environment>());
    foundation::FreedMemory::mapLargeBlocks();

    Arguments arguments = parseArguments(argc, argv);
    if (arguments.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!arguments.unknown.empty()) {
        std::fprintf(stderr, "lumeko: unknown argument %s\n%s", arguments.unknown.front().c_str(), kUsage);
        return kExitUsage;
    }
    if (!hasDisplay()) {
        std::fputs(kNoDisplay, stderr);
        std::fputs(kHowToRun, stderr);
        return kExitNoDisplay;
    }

    if (arguments.fresh) forgetStoredData();
    if (!foundation::Sandbox::ensureDirectories()) {
        std::fprintf(stderr, "lumeko: cannot create the home %s\n", foundation::Sandbox::home().c_str());
        return EXIT_FAILURE;
    }

    // The first screen's pictures are drawn on the global queue while the display is connected.
    AppDelegate::prepareFirstScreen();
    render::DisplayConnection display;
    // Videos are heard only in the window; tests and headless runs stay silent.
    kit::AudioOutput::shared().setEnabled(true);
    auto delegate = std::make_shared<AppDelegate>();
    ui::Application::shared().launch(delegate);
    render::HeadlessHost::installSnapshotProvider();
    // libmpv opens in the background once the first frame is up, so the first video need not wait.
    delegate->window()->afterFirstFrame([] { kit::MpvLibrary::openInBackground(); });

    int status = runWindow(*delegate->window());
    ui::Application::shared().terminate();
    // The window and its screens go now, while the registries they leave are still there;
    // process-wide objects are destroyed in no useful order after main returns.
    ui::Application::shared().reset();
    delegate.reset();
    return status;
}
