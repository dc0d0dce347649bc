#pragma once

#include "platform/render/FrameRenderer.h"
#include "platform/ui/Geometry.h"
#include "tools/ui-driver/Script.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
} // namespace ui

namespace uidriver {

struct DriverOptions {
    // Where screenshots with relative names are written.
    std::filesystem::path outputDir = ".";
    // The longest a wait for idle may take, in seconds (real time, and clock time moved).
    double idleTimeout = 10;
    double screenshotScale = 2;
    // Given by hand, these replace every monkey step's seed and number of events.
    std::optional<std::uint64_t> monkeySeed;
    std::optional<long> monkeyEvents;
};

// Uses the app as a person would, from a script, against the key window: touches go through
// hit-testing and gesture recognizers, text through the first responder. On the run loop's
// manual clock, time moves only where a step says so (a touch's own duration, advance, and
// the animations that wait-idle lets finish); on the real clock the steps wait for real.
// The driver only reads the app's state and sends it input, as a person's hands and eyes do.
class UiDriver {
public:
    // The longest real time expect-still watches a text.
    static constexpr double kMaxStillSpan = 10;

    // Every command with its arguments and what it does, for the help text.
    static const std::vector<std::pair<std::string, std::string>>& commandHelp();

    explicit UiDriver(DriverOptions options);

    // The first step whose command the driver does not know, if any (checked before running).
    static const ScriptStep* firstUnknownStep(const Script& script);

    // Runs every step; stops at the first failure and writes "<script>:<line>: <reason>" to
    // `errors`. Returns 0 when all steps passed, 1 otherwise.
    int run(const Script& script, std::ostream& errors, std::ostream* progress = nullptr);
    // Runs one step; the empty text when it passed, else why it failed.
    std::string runStep(const ScriptStep& step);

    // Runs the app until it is idle: no queued work, no background task or HTTP request
    // running, nothing moving on screen. False when that did not happen within `bound` seconds.
    bool waitIdle(double bound);
    // Runs the app until no background task, HTTP request or other work of the busy checks is
    // left and nothing is queued, without moving the clock: what moves on screen stays where it
    // is. False when that did not happen within `bound` seconds of real time.
    bool waitForBackgroundWork(double bound);
    double idleTimeout() const { return m_options.idleTimeout; }
    // On the manual clock, moves time from one timer or delayed call to the next and lets the
    // background work each one started finish before the next falls due (bounded by the idle
    // timeout), so that what arrives, arrives at the same moment of the clock on any machine.
    void setStagedTime(bool staged) { m_stagedTime = staged; }
    // A further sign of work in progress that idle waits for (returns true while busy).
    void addBusyCheck(std::function<bool()> check) { m_busyChecks.push_back(std::move(check)); }

private:
    using Command = std::string (UiDriver::*)(const ScriptStep&);
    static const std::map<std::string, Command>& commands();

    ui::Window* window() const;
    bool hasBackgroundWork() const;
    bool isBusy(bool& moving);
    void pass(double seconds);
    void advanceInStages(double seconds);
    void settle();
    // Draws what the window shows after a step, as the person's eyes see it; a transition
    // that starts later moves away from this picture.
    void look();
    std::string locate(const std::vector<std::string>& args, std::size_t count, ui::Point& point, std::size_t& used);

    std::string tap(const ScriptStep& step);
    std::string longPress(const ScriptStep& step);
    std::string drag(const ScriptStep& step);
    std::string pinch(const ScriptStep& step);
    // Puts one finger down at the start of each path, moves them all along their paths
    // together over `duration` and lifts them at the ends.
    void moveFingers(const std::vector<std::pair<ui::Point, ui::Point>>& paths, double duration);
    std::string type(const ScriptStep& step);
    std::string search(const ScriptStep& step);
    std::string back(const ScriptStep& step);
    std::string advance(const ScriptStep& step);
    std::string waitIdleStep(const ScriptStep& step);
    std::string waitFor(const ScriptStep& step);
    std::string network(const ScriptStep& step);
    std::string rotate(const ScriptStep& step);
    std::string screenshot(const ScriptStep& step);
    std::string expect(const ScriptStep& step);
    std::string expectNot(const ScriptStep& step);
    std::string expectStill(const ScriptStep& step);
    std::string expectPicture(const ScriptStep& step);
    std::string monkey(const ScriptStep& step);

    DriverOptions m_options;
    std::vector<std::function<bool()>> m_busyChecks;
    render::FrameRenderer m_frames;
    std::ostream* m_progress = nullptr;
    bool m_stagedTime = false;
};

} // namespace uidriver
