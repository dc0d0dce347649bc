// A long session's memory: the app launched headless, as the UI driver runs it, goes down the same
// road several times in one process, and after each round the resident size and its peak so far
// are printed, one JSON line a round. The goals: the peak after the last round at most 1.05x the
// peak after the first, and the peak at most 150 MiB.
//
//   session_memory_bench [--rounds=N] [--out=DIR] [--key=value ...] SCRIPT
//
// The settings are the app's (--home=DIR, --serverBaseURL=URL, --articleHost=URL); bench/run
// points them at a home past the guide and at its content server, whose featured comic has
// chapters of 40 pages. Exit status: 0 when every round passed, 1 when a step failed, 2 for a
// usage error.

#include "app/AppDelegate.h"
#include "bench/support/GoalFigures.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/MpvPlayer.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/Script.h"
#include "tools/ui-driver/UiDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Arguments {
    int rounds = 5;
    uidriver::DriverOptions options;
    std::string script;
};

bool parseArguments(int argc, char** argv, Arguments& parsed)
{
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) {
            parsed.rounds = std::atoi(arg.c_str() + 9);
        } else if (arg.rfind("--out=", 0) == 0) {
            parsed.options.outputDir = arg.substr(6);
        } else {
            rest.push_back(arg);
        }
    }
    for (const auto& arg : foundation::Settings::shared().applyArguments(rest)) {
        if (!parsed.script.empty() || arg.rfind("--", 0) == 0) return false;
        parsed.script = arg;
    }
    return !parsed.script.empty() && parsed.rounds > 0;
}

int runRounds(const Arguments& args, const uidriver::Script& script)
{
    uidriver::UiDriver driver(args.options);
    // The app's own work off the global queue, as its driver program waits for it.
    driver.addBusyCheck([] { return !kit::PhotoLibrary::shared().isIdle(); });
    driver.addBusyCheck([] { return kit::MpvPlayer::openingCount() > 0; });
    auto delegate = std::make_shared<AppDelegate>();
    ui::Application::shared().launch(delegate);
    int result = 0;
    for (int round = 1; round <= args.rounds; ++round) {
        result = driver.run(script, std::cerr);
        if (result != 0) break;
        std::printf("{\"round\": %d, \"rss_mib\": %.1f, \"peak_mib\": %.1f}\n", round,
                    benchgoal::statusKilobytes("VmRSS") / 1024, benchgoal::statusKilobytes("VmHWM") / 1024);
        std::fflush(stdout);
    }
    ui::Application::shared().terminate();
    ui::Application::shared().reset();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    foundation::Environment::install(std::make_shared<foundation::Environment>());
    foundation::RunLoop::main();
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::cerr << "usage: " << argv[0] << " [--rounds=N] [--out=DIR] [--key=value ...] SCRIPT\n";
        return 2;
    }
    std::string error;
    auto script = uidriver::Script::load(args.script, &error);
    if (!script) {
        std::cerr << error << "\n";
        return 2;
    }
    std::filesystem::create_directories(args.options.outputDir);
    foundation::RunLoop::main().useManualClock();
    foundation::Sandbox::ensureDirectories();
    render::HeadlessHost::installSnapshotProvider();
    return runRounds(args, *script);
}
