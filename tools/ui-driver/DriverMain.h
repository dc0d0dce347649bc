#pragma once

#include <functional>
#include <memory>

namespace uidriver {

class UiDriver;

// Starts the application under test: it launches as it would on the phone (its window made
// key and visible) and returns whatever must stay alive while it runs (may be null). It may
// tell the driver how to see work of its own in progress (UiDriver::addBusyCheck), such as
// requests in flight, so that wait-idle waits for them.
using AppLauncher = std::function<std::shared_ptr<void>(UiDriver& driver)>;

// The driver program: reads the options and the script named on the command line, launches
// the app headless and runs the script. Options:
//   --out=DIR            where screenshots go (default: the current folder)
//   --real-clock         run on the real clock instead of the manual one
//   --idle-timeout=S     the bound of wait-idle (default 10 s)
//   --monkey-seed=N      the seed of every monkey step (replays a run that failed)
//   --monkey-events=N    the number of events of every monkey step
//   --key=value          any setting of the app (--home=DIR, --serverBaseURL=URL, ...)
// Returns 0 when the script passed, 1 when a step failed, 2 for a usage or script error.
int runDriverMain(int argc, char** argv, const AppLauncher& launch);

} // namespace uidriver
