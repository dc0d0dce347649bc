/*
 * Shared entry point for driver programs. It parses the command line into driver options and app
 * settings, then loads the script and checks its commands. It prepares the output folder and the
 * clock, launches the app through the caller's launcher, runs the script and shuts the app down.
 * Every setup failure returns 2 before any step runs; the run's own result comes from
 * UiDriver::run.
 */
#include "tools/ui-driver/DriverMain.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/UiDriver.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace uidriver {

namespace {

void printUsage(const char* program)
{
    std::cerr << "usage: " << program
              << " [--out=DIR] [--real-clock] [--idle-timeout=S] [--monkey-seed=N] [--monkey-events=N] [--key=value ...]"
                 " SCRIPT\n\ncommands:\n";
    // Each command's syntax and meaning come from the driver's own help table, so the usage text
    // lists exactly the commands it accepts.
    for (const auto& [syntax, meaning] : UiDriver::commandHelp()) std::cerr << "  " << syntax << "\n      " << meaning << "\n";
}

// ok turns false for --help, a second script word, an option the settings left over, or no script;
// any of these prints usage.
struct Arguments {
    DriverOptions options;
    bool realClock = false;
    std::string script;
    bool ok = true;
};

Arguments parseArguments(int argc, char** argv)
{
    Arguments parsed;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each value is read from just past its prefix: 6, 15, 14 and 16 are the prefix lengths,
        // so --monkey-seed=42 reads from index 14.
        if (arg.rfind("--out=", 0) == 0) {
            parsed.options.outputDir = arg.substr(6);
        } else if (arg == "--real-clock") {
            parsed.realClock = true;
        } else if (arg.rfind("--idle-timeout=", 0) == 0) {
            parsed.options.idleTimeout = std::atof(arg.c_str() + 15);
        } else if (arg.rfind("--monkey-seed=", 0) == 0) {
            parsed.options.monkeySeed = std::strtoull(arg.c_str() + 14, nullptr, 10);
        } else if (arg.rfind("--monkey-events=", 0) == 0) {
            parsed.options.monkeyEvents = std::strtol(arg.c_str() + 16, nullptr, 10);
        } else if (arg == "--help" || arg == "-h") {
            parsed.ok = false;
        } else {
            rest.push_back(arg);
        }
    }
    // What is left are the app's own settings and the script.
    for (const auto& arg : foundation::Settings::shared().applyArguments(rest)) {
        // applyArguments hands back the words it did not take. The first plain word becomes the
        // script; any further word, or a leftover "--" word, makes the call invalid, so "a.txt
        // b.txt" fails.
        if (!parsed.script.empty() || arg.rfind("--", 0) == 0) {
            parsed.ok = false;
            continue;
        }
        parsed.script = arg;
    }
    // Options alone, with no script, also fall through to usage.
    if (parsed.script.empty()) parsed.ok = false;
    return parsed;
}

} // namespace

int runDriverMain(int argc, char** argv, const AppLauncher& launch)
{
    // Reaches the main run loop before parsing, settings or launch touch it.
    foundation::RunLoop::main();
    Arguments args = parseArguments(argc, argv);
    if (!args.ok) {
        printUsage(argv[0]);
        return 2;
    }
    std::string error;
    auto script = Script::load(args.script, &error);
    if (!script) {
        std::cerr << error << "\n";
        return 2;
    }
    // Every command is checked up front, so a typo is reported with its file and line before the
    // app launches rather than midway through a run.
    if (const ScriptStep* unknown = UiDriver::firstUnknownStep(*script)) {
        std::cerr << script->placeOf(*unknown) << ": unknown command \"" << unknown->command << "\"\n";
        return 2;
    }
    // Steps write their screenshots and logs into the output folder; make it before the first one
    // runs, so no step depends on some earlier run having made it.
    std::error_code made;
    std::filesystem::create_directories(args.options.outputDir, made);
    // The is_directory test covers a path that gives no error code yet is not a folder.
    if (made || !std::filesystem::is_directory(args.options.outputDir)) {
        std::cerr << "cannot make the output folder " << args.options.outputDir.string()
                  << (made ? ": " + made.message() : std::string(": not a folder")) << "\n";
        return 2;
    }
    // Without --real-clock the run loop switches to its manual clock before launch, so the app's
    // timers are created under it.
    if (!args.realClock) foundation::RunLoop::main().useManualClock();
    foundation::Sandbox::ensureDirectories();
    render::HeadlessHost::installSnapshotProvider();
    UiDriver driver(args.options);
    auto app = launch(driver);
    // The driver's steps work through the key window, so a launch that leaves none ends with 2.
    if (!ui::Window::keyWindow()) {
        std::cerr << "the app made no key window at launch\n";
        return 2;
    }
    // Failures go to stderr and step output to stdout; on 0 a pass line follows with the script's
    // name, which is the loaded file's name.
    int result = driver.run(*script, std::cerr, &std::cout);
    if (result == 0) std::cout << script->name() << ": passed\n";
    // The app ends as it does on the phone, and its window and screens go now, while the
    // process-wide objects they use are still there.
    ui::Application::shared().terminate();
    ui::Application::shared().reset();
    // The launcher's returned object is released last, after the application has dropped its own
    // references.
    app.reset();
    return result;
}

} // namespace uidriver
