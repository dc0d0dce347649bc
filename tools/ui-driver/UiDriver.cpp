/*
 * Runs a script of user-like commands against the app's key window, one step at a time. run walks
 * the steps and hands each to runStep, which looks the command word up in a table of member
 * functions, calls it, then runs queued work, lays out and draws a frame so the next step sees the
 * result. Commands find their targets through the texts ScreenReader reports as visible and send
 * touches, text and key presses to the window. Time moves only through pass, which advances the
 * run loop's manual clock (directly or in staged jumps) or waits on the real clock. Idle and
 * background-work waits poll the run loop together with the global queue, pending HTTP requests
 * and any added busy checks, bounded in real time by a steady clock.
 */
#include "tools/ui-driver/UiDriver.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/Monkey.h"
#include "tools/ui-driver/PictureCheck.h"
#include "tools/ui-driver/ScreenReader.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <random>

namespace uidriver {

namespace {

// Touch identifier of the first finger; moveFingers numbers further fingers upward from it, so a
// pinch uses 1 and 2.
constexpr int kFinger = 1;
constexpr double kTapDuration = 0.05;
constexpr double kLongPressDuration = 0.8;
constexpr double kDragDuration = 0.3;
constexpr int kDragSteps = 12;
// One frame at 60 per second: how far waitIdle moves the manual clock per round while something
// moves, and how long it waits per round on the real clock.
constexpr double kFrameStep = 1.0 / 60.0;
// How long a real-clock wait sleeps for work between checks.
constexpr double kPollInterval = 0.005;

// Every wait, clock move and queued call in this driver goes through the main run loop.
foundation::RunLoop& loop() { return foundation::RunLoop::main(); }

bool parseNumber(const std::string& text, double& value)
{
    // Needed because strtod on an empty string consumes nothing and leaves end at the terminator,
    // which would otherwise count as a valid 0.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Only text that strtod consumes to the end counts, so "3px" or "1 2" are rejected rather than
    // read as 3 or 1.
    return end && *end == '\0';
}

// Whether anything in the tree is moving: view animations, layer transitions, and views that
// move on their own timers (lists scrolling, carousels settling on a page).
bool hasMotion(const ui::View& view)
{
    // Depth-first; returns at the first moving view without visiting the rest of the tree.
    if (view.hasRunningAnimations() || !view.layer().runningTransitions().empty()) return true;
    if (view.isMovingByItself()) return true;
    for (const auto& sub : view.subviews()) {
        if (hasMotion(*sub)) return true;
    }
    return false;
}

// The first `count` arguments as numbers; false when one is not a number.
bool parseNumbers(const std::vector<std::string>& args, std::size_t count, double* values)
{
    // The caller must make sure args holds at least `count` entries; drag, pinch and expectPicture
    // check the size first.
    for (std::size_t i = 0; i < count; ++i) {
        if (!parseNumber(args[i], values[i])) return false;
    }
    return true;
}

template <typename Integer>
bool parseInteger(const std::string& text, Integer& value)
{
    // from_chars takes no leading whitespace or '+', gives an error on overflow, and for an
    // unsigned type accepts no minus sign, which is what keeps a monkey seed at 0 or above.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

double realNow()
{
    // steady_clock is monotonic, so real-time bounds hold even when the run loop uses its manual
    // clock or the system time changes.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string describeScreen(ui::Window& window)
{
    std::string list;
    for (const auto& t : ScreenReader::visibleTexts(window)) {
        // The cut-off is checked before appending, so the list may run past 300 characters by one
        // text's length before ", ..." is added.
        if (list.size() > 300) {
            list += ", ...";
            break;
        }
        list += (list.empty() ? "\"" : ", \"") + t.text + "\"";
    }
    return list.empty() ? "no text on screen" : "on screen: " + list;
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& UiDriver::commandHelp()
{
    // Not derived from the command table below; a new command needs an entry in both.
    static const std::vector<std::pair<std::string, std::string>> help = {
        {"tap \"text\" | tap X Y", "tap the topmost visible text containing \"text\", or the point X,Y"},
        {"longpress \"text\" | X Y [SECONDS]", "hold a finger there (0.8 s unless given)"},
        {"drag X1 Y1 X2 Y2 [SECONDS]", "drag a finger from one point to another (0.3 s unless given)"},
        {"pinch X Y FROM TO [SECONDS]", "pinch two fingers about X,Y from FROM to TO points apart (0.3 s unless given)"},
        {"type \"text\"", "type into the field being edited"},
        {"search", "press the keyboard's search key"},
        {"back", "go back one screen on the visible navigation stack"},
        {"advance SECONDS", "let time pass (the manual clock moves; the real clock is waited for)"},
        {"wait-idle [SECONDS]", "run until nothing is queued, transferring or moving (bounded)"},
        {"wait-for \"text\" [SECONDS]", "run until a visible text contains \"text\" (bounded; for real-time work such as playback)"},
        {"network wifi|cellular|offline|unknown|auto", "switch the network status"},
        {"rotate portrait|landscape", "turn the device"},
        {"screenshot FILE.png", "save the window at 2x as a PNG (relative to --out)"},
        {"expect \"text\"", "fail unless a visible text contains \"text\""},
        {"expect-not \"text\"", "fail if a visible text contains \"text\""},
        {"expect-still \"text\" SECONDS", "fail unless a visible text contains \"text\" all through SECONDS of real time (a paused video)"},
        {"expect-picture X Y WIDTH HEIGHT", "fail unless the area shows a picture (not blank, flat or a plain pattern)"},
        {"monkey EVENTS [SEED]", "random taps, drags, pinches, back, typing, network flips, turns and waits from SEED (random unless given)"},
    };
    return help;
}

const std::map<std::string, UiDriver::Command>& UiDriver::commands()
{
    // Keys are the command words as written in scripts; runStep calls the mapped member function
    // with the whole step.
    static const std::map<std::string, Command> table = {
        {"tap", &UiDriver::tap},
        {"longpress", &UiDriver::longPress},
        {"drag", &UiDriver::drag},
        {"pinch", &UiDriver::pinch},
        {"type", &UiDriver::type},
        {"search", &UiDriver::search},
        {"back", &UiDriver::back},
        {"advance", &UiDriver::advance},
        {"wait-idle", &UiDriver::waitIdleStep},
        {"wait-for", &UiDriver::waitFor},
        {"network", &UiDriver::network},
        {"rotate", &UiDriver::rotate},
        {"screenshot", &UiDriver::screenshot},
        {"expect", &UiDriver::expect},
        {"expect-not", &UiDriver::expectNot},
        {"expect-still", &UiDriver::expectStill},
        {"expect-picture", &UiDriver::expectPicture},
        {"monkey", &UiDriver::monkey},
    };
    return table;
}

UiDriver::UiDriver(DriverOptions options) : m_options(std::move(options)) {}

const ScriptStep* UiDriver::firstUnknownStep(const Script& script)
{
    // Lets a caller reject a script before any step has run; run itself would only meet an unknown
    // command when it reaches that step.
    for (const auto& step : script.steps()) {
        if (!commands().count(step.command)) return &step;
    }
    return nullptr;
}

int UiDriver::run(const Script& script, std::ostream& errors, std::ostream* progress)
{
    // Kept for monkey, which writes its seed and log path to the same stream.
    m_progress = progress;
    // The window shows its first frame before anyone can act on it, as the desktop window does.
    if (window()) {
        settle();
        look();
    }
    // Steps run in script order and the run stops at the first one that fails, so later steps
    // never run.
    for (const auto& step : script.steps()) {
        if (progress) *progress << script.placeOf(step) << ": " << step.text << "\n" << std::flush;
        std::string failure = runStep(step);
        if (!failure.empty()) {
            errors << script.placeOf(step) << ": " << failure << "\n";
            return 1;
        }
    }
    return 0;
}

std::string UiDriver::runStep(const ScriptStep& step)
{
    auto it = commands().find(step.command);
    // The command is checked before the window, so an unknown command is reported even when the
    // app has no key window.
    if (it == commands().end()) return "unknown command \"" + step.command + "\"";
    if (!window()) return "the app has no key window";
    std::string failure = (this->*(it->second))(step);
    // Runs even after a failed command, so queued work and layout are brought up to date and a
    // frame is drawn before the result is reported.
    settle();
    look();
    return failure;
}

void UiDriver::look()
{
    ui::Window* w = window();
    if (!w) return;
    m_frames.render(*w, m_options.screenshotScale);
    w->didPresentFrame();
}

ui::Window* UiDriver::window() const { return ui::Window::keyWindow(); }

void UiDriver::settle()
{
    // Runs only work already queued, without moving either clock, then lays out every window so
    // reads of the screen see current positions.
    loop().runPending();
    ui::Window::layoutAllWindows();
}

void UiDriver::pass(double seconds)
{
    // Manual clock: time jumps by exactly `seconds`, or in staged jumps when staged time is on.
    if (loop().clock().isManual()) {
        if (m_stagedTime) return advanceInStages(seconds);
        loop().advance(seconds);
    } else if (seconds > 0) {
        // A predicate that never holds makes runUntil keep the loop running for the full real
        // duration.
        loop().runUntil([] { return false; }, seconds);
    } else {
        // Zero on the real clock only runs what is already queued.
        loop().runPending();
    }
}

void UiDriver::advanceInStages(double seconds)
{
    // The target is fixed up front; a negative request is treated as 0.
    double target = loop().now() + std::max(seconds, 0.0);
    for (;;) {
        waitForBackgroundWork(m_options.idleTimeout);
        double next = loop().nextDeadline();
        // A negative deadline means nothing is scheduled; a deadline past the target is left for a
        // later pass.
        if (next < 0 || next > target) break;
        // Example: target now+1 with timers due at 0.3 and 0.7 moves the clock 0.3, waits for
        // background work, moves 0.4, waits again, then the final line moves the last 0.3.
        loop().advance(std::max(next - loop().now(), 0.0));
    }
    loop().advance(std::max(target - loop().now(), 0.0));
    waitForBackgroundWork(m_options.idleTimeout);
}

bool UiDriver::hasBackgroundWork() const
{
    bool busy = !foundation::GlobalQueue::shared().isIdle() || net::HttpClient::pendingCountInProcess() > 0;
    // The || short-circuits, so once something is busy the remaining checks are not called.
    for (const auto& check : m_busyChecks) busy = busy || check();
    return busy;
}

bool UiDriver::isBusy(bool& moving)
{
    // Runs pending work and layout first so the motion check looks at the latest state; `moving`
    // tells waitIdle whether moving the clock can help.
    bool ran = loop().runPending();
    ui::Window::layoutAllWindows();
    moving = false;
    for (ui::Window* w : ui::Window::allWindows()) moving = moving || hasMotion(*w);
    return ran || moving || hasBackgroundWork();
}

bool UiDriver::waitForBackgroundWork(double bound)
{
    double realDeadline = realNow() + bound;
    for (;;) {
        bool ran = loop().runPending();
        // Idle only when a pass ran nothing and no background work remains; a pass that ran
        // something may have queued more.
        if (!ran && !hasBackgroundWork()) return true;
        if (realNow() > realDeadline) return false;
        // Waits up to the poll interval of real time for work to arrive, without moving the manual
        // clock.
        loop().runOnce(kPollInterval);
    }
}

bool UiDriver::waitIdle(double bound)
{
    double realDeadline = realNow() + bound;
    double clockMoved = 0;
    bool manual = loop().clock().isManual();
    for (;;) {
        bool moving = false;
        if (!isBusy(moving)) return true;
        // Two bounds: real time, and clock time moved, which stops an animation that never ends
        // from keeping the manual clock advancing forever.
        if (realNow() > realDeadline || clockMoved > bound) return false;
        if (manual && moving) {
            // What moves on screen finishes only as the clock moves: one frame at a time.
            loop().advance(kFrameStep);
            clockMoved += kFrameStep;
        } else {
            // With the manual clock and nothing moving, only background threads can make progress,
            // so a short real wait is used instead of moving time.
            loop().runOnce(manual ? kPollInterval : kFrameStep);
        }
    }
}

std::string UiDriver::locate(const std::vector<std::string>& args, std::size_t count, ui::Point& point,
                             std::size_t& used)
{
    double x = 0, y = 0;
    // Two leading numbers make a point; otherwise the first argument is searched as text, so a
    // lone "5" is looked up as text.
    if (count >= 2 && parseNumber(args[0], x) && parseNumber(args[1], y)) {
        point = {x, y};
        used = 2;
        return {};
    }
    if (args.empty()) return "needs a text or a point";
    auto texts = ScreenReader::visibleTexts(*window());
    const VisibleText* found = ScreenReader::find(texts, args[0]);
    if (!found) return "\"" + args[0] + "\" is not on screen (" + describeScreen(*window()) + ")";
    point = found->rect.center();
    // `used` tells the caller where trailing arguments start: longpress "OK" 2 gets its duration
    // from args[1], longpress 10 20 2 from args[2].
    used = 1;
    return {};
}

std::string UiDriver::tap(const ScriptStep& step)
{
    ui::Point p;
    std::size_t used = 0;
    if (auto failure = locate(step.args, step.args.size(), p, used); !failure.empty()) return failure;
    // Runs queued work first so the touch lands on the current state of the screen.
    pass(0);
    window()->touchDown(kFinger, p);
    pass(kTapDuration);
    // The window is checked again because work run while the finger was down may have left the app
    // without a key window.
    if (window()) window()->touchUp(kFinger, p);
    return {};
}

std::string UiDriver::longPress(const ScriptStep& step)
{
    ui::Point p;
    std::size_t used = 0;
    if (auto failure = locate(step.args, step.args.size(), p, used); !failure.empty()) return failure;
    double duration = kLongPressDuration;
    // An optional duration may follow the location arguments; anything past it is ignored.
    if (step.args.size() > used && !parseNumber(step.args[used], duration)) return "the duration must be a number";
    pass(0);
    window()->touchDown(kFinger, p);
    pass(duration);
    if (window()) window()->touchUp(kFinger, p);
    return {};
}

std::string UiDriver::drag(const ScriptStep& step)
{
    double v[4];
    if (step.args.size() < 4) return "needs X1 Y1 X2 Y2";
    if (!parseNumbers(step.args, 4, v)) return "the coordinates must be numbers";
    double duration = kDragDuration;
    if (step.args.size() > 4 && !parseNumber(step.args[4], duration)) return "the duration must be a number";
    moveFingers({{ui::Point{v[0], v[1]}, ui::Point{v[2], v[3]}}}, duration);
    return {};
}

std::string UiDriver::pinch(const ScriptStep& step)
{
    double v[4];
    if (step.args.size() < 4) return "needs X Y FROM TO";
    if (!parseNumbers(step.args, 4, v)) return "the centre and distances must be numbers";
    // Zero or negative distances are refused, so each finger always starts and ends on its own
    // side of the centre.
    if (v[2] <= 0 || v[3] <= 0) return "the distances must be above 0";
    double duration = kDragDuration;
    if (step.args.size() > 4 && !parseNumber(step.args[4], duration)) return "the duration must be a number";
    // Two fingers on a level line through the centre, their distance going from FROM to TO.
    ui::Point center{v[0], v[1]};
    // Half the distance on each side on a horizontal line; centre (100,200) from 40 to 120 moves
    // the fingers from (80,200) and (120,200) to (40,200) and (160,200).
    auto apart = [](double distance) { return ui::Point{distance / 2, 0}; };
    moveFingers({{center - apart(v[2]), center - apart(v[3])}, {center + apart(v[2]), center + apart(v[3])}}, duration);
    return {};
}

void UiDriver::moveFingers(const std::vector<std::pair<ui::Point, ui::Point>>& paths, double duration)
{
    pass(0);
    int finger = kFinger;
    // Fingers are numbered in path order from kFinger and keep those numbers for the move and
    // lift.
    for (const auto& [from, to] : paths) window()->touchDown(finger++, from);
    // Stops early if the key window goes away; each step passes duration/kDragSteps, e.g. 0.3 s /
    // 12 = 0.025 s.
    for (int i = 1; i <= kDragSteps && window(); ++i) {
        pass(duration / kDragSteps);
        // Fraction of the path covered: at i = 6 of 12 each finger is at its midpoint, and the
        // last step puts it exactly at `to`.
        double done = static_cast<double>(i) / kDragSteps;
        finger = kFinger;
        for (const auto& [from, to] : paths) window()->touchMove(finger++, from + (to - from) * done);
    }
    finger = kFinger;
    for (const auto& [from, to] : paths) {
        if (window()) window()->touchUp(finger, to);
        ++finger;
    }
}

std::string UiDriver::type(const ScriptStep& step)
{
    if (step.args.size() != 1) return "needs one text";
    // Text goes only to a field being edited, shown by the keyboard being up.
    if (!window()->isKeyboardVisible()) return "no field is being edited (tap one first)";
    window()->insertText(step.args[0]);
    return {};
}

std::string UiDriver::search(const ScriptStep&)
{
    if (!window()->isKeyboardVisible()) return "the keyboard is not up";
    window()->pressReturnKey();
    return {};
}

std::string UiDriver::back(const ScriptStep&)
{
    ui::ViewController* top = window()->visibleViewController();
    ui::NavigationController* navigation = top ? top->navigationController() : nullptr;
    // Going back needs at least two controllers on the stack; a root screen alone has nothing to
    // pop to.
    if (!navigation || navigation->viewControllers().size() < 2) return "there is no screen to go back from";
    // What a screen's back button does.
    navigation->popViewController(true);
    return {};
}

std::string UiDriver::advance(const ScriptStep& step)
{
    double seconds = 0;
    // Exactly one non-negative number; pass decides whether this moves the manual clock or waits
    // in real time.
    if (step.args.size() != 1 || !parseNumber(step.args[0], seconds) || seconds < 0) return "needs SECONDS >= 0";
    pass(seconds);
    return {};
}

std::string UiDriver::waitIdleStep(const ScriptStep& step)
{
    double bound = m_options.idleTimeout;
    // The bound defaults to the idle timeout and may be given as the only argument.
    if (!step.args.empty() && (!parseNumber(step.args[0], bound) || bound < 0)) return "needs SECONDS >= 0";
    if (!waitIdle(bound)) return "still busy after " + std::to_string(bound) + " s";
    return {};
}

std::string UiDriver::waitFor(const ScriptStep& step)
{
    double bound = m_options.idleTimeout;
    if (step.args.empty() || step.args.size() > 2) return "needs a text and may have SECONDS";
    if (step.args.size() == 2 && (!parseNumber(step.args[1], bound) || bound < 0)) return "needs SECONDS >= 0";
    // Real time only: what this waits for runs on its own threads (a video playing), not on the clock.
    bool shown = loop().runUntil([&] {
        settle();
        auto texts = ScreenReader::visibleTexts(*window());
        return ScreenReader::find(texts, step.args[0]) != nullptr;
    }, bound);
    if (shown) return {};
    return "\"" + step.args[0] + "\" did not show within " + std::to_string(bound) + " s (" + describeScreen(*window()) + ")";
}

std::string UiDriver::expectStill(const ScriptStep& step)
{
    double span = 0;
    // The span is capped at kMaxStillSpan seconds of real time.
    if (step.args.size() != 2 || !parseNumber(step.args[1], span) || span < 0 || span > kMaxStillSpan)
        return "needs a text and SECONDS (at most 10)";
    std::string gone;
    // Real time, as wait-for: what must stand still runs on its own threads (a paused video).
    loop().runUntil([&] {
        settle();
        auto texts = ScreenReader::visibleTexts(*window());
        if (!ScreenReader::find(texts, step.args[0])) gone = describeScreen(*window());
        return !gone.empty();
    }, span);
    if (gone.empty()) return {};
    return "\"" + step.args[0] + "\" did not stay (" + gone + ")";
}

std::string UiDriver::network(const ScriptStep& step)
{
    if (step.args.size() != 1) return "needs wifi, cellular, offline, unknown or auto";
    auto& monitor = net::ReachabilityMonitor::shared();
    if (step.args[0] == "auto") {
        // No forced status, so the monitor reports its own again.
        monitor.forceStatus(std::nullopt);
        return {};
    }
    auto status = net::reachabilityStatusFromText(step.args[0]);
    if (!status) return "unknown network status \"" + step.args[0] + "\"";
    monitor.forceStatus(*status);
    return {};
}

std::string UiDriver::rotate(const ScriptStep& step)
{
    if (step.args.size() != 1 || (step.args[0] != "portrait" && step.args[0] != "landscape")) {
        return "needs portrait or landscape";
    }
    // Landscape always means LandscapeRight; no other landscape orientation can be chosen here.
    ui::Application::shared().setDeviceOrientation(step.args[0] == "portrait"
                                                       ? ui::InterfaceOrientation::Portrait
                                                       : ui::InterfaceOrientation::LandscapeRight);
    return {};
}

std::string UiDriver::screenshot(const ScriptStep& step)
{
    if (step.args.size() != 1) return "needs a file name";
    std::filesystem::path path = step.args[0];
    // Relative names land in the output directory; absolute paths are used as given.
    if (path.is_relative()) path = m_options.outputDir / path;
    // Layout is brought up to date before rendering so the image matches what the window would
    // show now.
    window()->layoutIfNeeded();
    auto image = render::ImageSurface::toImage(m_frames.render(*window(), m_options.screenshotScale),
                                               m_options.screenshotScale);
    std::string error;
    if (!render::ImageSurface::writePng(*image, path, &error)) return error;
    return {};
}

std::string UiDriver::expect(const ScriptStep& step)
{
    if (step.args.size() != 1) return "needs one text";
    auto texts = ScreenReader::visibleTexts(*window());
    if (ScreenReader::find(texts, step.args[0])) return {};
    return "\"" + step.args[0] + "\" is not on screen (" + describeScreen(*window()) + ")";
}

std::string UiDriver::expectNot(const ScriptStep& step)
{
    if (step.args.size() != 1) return "needs one text";
    auto texts = ScreenReader::visibleTexts(*window());
    if (!ScreenReader::find(texts, step.args[0])) return {};
    return "\"" + step.args[0] + "\" is on screen";
}

std::string UiDriver::expectPicture(const ScriptStep& step)
{
    double v[4];
    if (step.args.size() != 4) return "needs X Y WIDTH HEIGHT";
    if (!parseNumbers(step.args, 4, v)) return "the area must be numbers";
    window()->layoutIfNeeded();
    double scale = m_options.screenshotScale;
    auto image = render::ImageSurface::toImage(m_frames.render(*window(), scale), scale);
    // Points to pixels by scale and rounding: at scale 2 the area 10.3 20 100 50 becomes 21, 40,
    // 200, 100.
    auto pixel = [scale](double points) { return static_cast<int>(std::lround(points * scale)); };
    PictureCheck::PixelRect area{pixel(v[0]), pixel(v[1]), pixel(v[2]), pixel(v[3])};
    std::size_t colours = PictureCheck::distinctColours(*image, area, PictureCheck::kMinPictureColours);
    // Passes only with at least kMinPictureColours distinct colours in the area.
    if (colours >= PictureCheck::kMinPictureColours) return {};
    return "the area shows no picture (" + std::to_string(colours) + " colours)";
}

std::string UiDriver::monkey(const ScriptStep& step)
{
    long events = 0;
    // A random seed is drawn first and kept only when neither the script nor the options give one.
    std::uint64_t seed = std::random_device()();
    if (step.args.empty() || step.args.size() > 2) return "needs EVENTS and may have SEED";
    if (!parseInteger(step.args[0], events) || events < 0) return "EVENTS must be a whole number >= 0";
    if (step.args.size() == 2 && !parseInteger(step.args[1], seed)) return "SEED must be a whole number >= 0";
    // Values given in the options replace those in the script for every monkey step.
    events = m_options.monkeyEvents.value_or(events);
    seed = m_options.monkeySeed.value_or(seed);
    // The log is named by the seed, so a rerun with the same seed overwrites the earlier log in
    // the output directory.
    std::string name = "monkey-" + std::to_string(seed) + ".uidriver";
    std::filesystem::path logPath = m_options.outputDir / name;
    std::ofstream log(logPath);
    if (!log) return "cannot write the monkey's log " + logPath.string();
    if (m_progress) *m_progress << "monkey: seed " << seed << ", " << events << " events, steps in " << logPath.string() << "\n" << std::flush;
    // The monkey is given this driver, the seed and the open log; an empty result means every
    // event passed.
    std::string failure = Monkey(*this, seed).run(events, &log);
    if (failure.empty()) return {};
    // The message carries the seed and log path so the failing run can be repeated with
    // --monkey-seed.
    return "the monkey with seed " + std::to_string(seed) + " failed at " + failure + " (its steps are in " +
           logPath.string() + "; the same seed replays them: --monkey-seed=" + std::to_string(seed) + ")";
}

} // namespace uidriver
