/*
 * Turns a seeded random stream into driver steps and runs them one at a time while the driver
 * stages time. nextStep draws a weighted choice from a fixed table, checks that it is possible on
 * the current screen, and builds a ScriptStep whose text reads like a script line. runEvents logs
 * that step, runs it, and then waits for background work unless a back is queued next. The only
 * source of choice is the random engine.
 */
#include "tools/ui-driver/Monkey.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/UiDriver.h"

#include <cstdio>
#include <ostream>

namespace uidriver {

namespace {

// Texts a person might type: short and long, Chinese and Latin, an emoji, quotes.
const std::vector<std::string> kTypedTexts = {
    "星", "龙骑", "a", "漫画 第1话", "\"'%&?=", "😀", "PageNumber",
    "漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫漫"};
const std::vector<std::string> kNetworks = {"wifi", "cellular", "offline", "unknown", "auto"};
// Edge swipes start within 12 points of the left edge, an advance step takes a value from 0 to 6,
// and drags and long presses last at most 1.2.
constexpr double kEdgeWidth = 12;
constexpr double kMaxAdvance = 6;
constexpr double kMaxTouchSeconds = 1.2;
// How far apart two pinching fingers may be, in points.
constexpr double kMinPinch = 30;
constexpr double kMaxPinch = 320;

// One decimal keeps step text short. The driver receives the rounded string, so a logged step
// replays exactly what ran: 123.456 becomes 123.5.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Writes the text so that Script's parser reads it back. Plain words stay as they are; an empty
// word, or one holding a blank, tab, quote, backslash or '#', goes in double quotes with its
// quotes and backslashes escaped, so ab"c becomes "ab\"c".
ScriptStep makeStep(std::string command, std::vector<std::string> args = {})
{
    ScriptStep step;
    step.command = std::move(command);
    step.args = std::move(args);
    step.text = step.command;
    for (const auto& arg : step.args) {
        bool quote = arg.empty() || arg.find_first_of(" \t\"\\#") != std::string::npos;
        if (!quote) {
            step.text += " " + arg;
            continue;
        }
        step.text += " \"";
        for (char c : arg) step.text += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
        step.text += "\"";
    }
    return step;
}

} // namespace

Monkey::Monkey(UiDriver& driver, std::uint64_t seed) : m_driver(driver), m_random(seed) {}

const std::vector<Monkey::Choice>& Monkey::choices()
{
    // The weights sum to 102 and are walked in table order: draws 0 to 35 tap, 36 to 39 tap then
    // back, 40 to 51 drag, and so on.
    static const std::vector<Choice> table = {
        {36, &Monkey::tap, nullptr},
        {4, &Monkey::tapThenBack, nullptr},
        {12, &Monkey::drag, nullptr},
        {4, &Monkey::edgeSwipe, nullptr},
        {3, &Monkey::longPress, nullptr},
        {2, &Monkey::pinch, nullptr},
        {8, &Monkey::back, &Monkey::canGoBack},
        {6, &Monkey::type, &Monkey::isTyping},
        {2, &Monkey::search, &Monkey::isTyping},
        {4, &Monkey::network, nullptr},
        {3, &Monkey::rotate, nullptr},
        {8, &Monkey::advance, nullptr},
        {10, &Monkey::waitIdle, nullptr},
    };
    return table;
}

std::string Monkey::run(long events, std::ostream* log)
{
    // The failure is held until staged time is switched off, so the driver leaves staged time
    // whether the run passed or stopped early.
    m_driver.setStagedTime(true);
    std::string failure = runEvents(events, log);
    m_driver.setStagedTime(false);
    return failure;
}

std::string Monkey::runEvents(long events, std::ostream* log)
{
    for (long i = 1; i <= events; ++i) {
        // point and the possibility checks use the key window without testing it, so each event
        // first stops the run if the app has closed it.
        if (!ui::Window::keyWindow()) return "event " + std::to_string(i) + ": the app has no key window";
        ScriptStep step = nextStep();
        // The event number goes in the line field, so a failure names its event.
        step.line = static_cast<int>(i);
        if (log) *log << step.text << std::endl;
        std::string failure = m_driver.runStep(step);
        // The wait is skipped right after a tapThenBack tap, so the back runs while that tap's
        // work is still in flight.
        if (failure.empty() && !m_backNext && !m_driver.waitForBackgroundWork(m_driver.idleTimeout())) {
            failure = "background work still running after " + std::to_string(m_driver.idleTimeout()) + " s";
        }
        if (!failure.empty()) return "event " + std::to_string(i) + " (" + step.text + "): " + failure;
    }
    return {};
}

ScriptStep Monkey::nextStep()
{
    if (m_backNext) {
        m_backNext = false;
        // If the tap pushed no screen, the queued back is dropped and a fresh draw follows.
        if (canGoBack()) return back();
    }
    // A choice that is not possible now (back on a screen with nowhere to go back to, typing
    // with no field being edited) becomes a tap.
    int total = 0;
    for (const auto& choice : choices()) total += choice.weight;
    // Worked draw with a total of 102: 70 passes tap (36), tapThenBack (4), drag (12), edgeSwipe
    // (4), longPress (3), pinch (2) and back (8), leaving 1, which falls inside type's 6.
    int draw = pick(total);
    for (const auto& choice : choices()) {
        if (draw < choice.weight) {
            // The fallback tap still draws its own point from the stream, so the sequence depends
            // on both the seed and the screen state.
            if (choice.possible && !(this->*choice.possible)()) return tap();
            return (this->*choice.make)();
        }
        draw -= choice.weight;
    }
    return tap();
}

double Monkey::uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }

// count must be at least 1; the result runs from 0 to count minus 1.
int Monkey::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

// x is drawn before y, so each point takes two numbers from the stream.
void Monkey::point(double& x, double& y)
{
    ui::Rect bounds = ui::Window::keyWindow()->bounds();
    x = uniform(0, bounds.width());
    y = uniform(0, bounds.height());
}

bool Monkey::canGoBack() const
{
    ui::ViewController* top = ui::Window::keyWindow()->visibleViewController();
    ui::NavigationController* navigation = top ? top->navigationController() : nullptr;
    // Back is possible only inside a navigation stack at least two screens deep, so a tab's root
    // screen alone gives false.
    return navigation && navigation->viewControllers().size() >= 2;
}

bool Monkey::isTyping() const { return ui::Window::keyWindow()->isKeyboardVisible(); }

ScriptStep Monkey::tap()
{
    double x = 0, y = 0;
    point(x, y);
    return makeStep("tap", {number(x), number(y)});
}

ScriptStep Monkey::tapThenBack()
{
    m_backNext = true;
    return tap();
}

ScriptStep Monkey::drag()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    point(x1, y1);
    point(x2, y2);
    // Both ends are independent random points, so a drag has any direction and length and lasts
    // 0.1 to 1.2.
    return makeStep("drag", {number(x1), number(y1), number(x2), number(y2), number(uniform(0.1, kMaxTouchSeconds))});
}

ScriptStep Monkey::edgeSwipe()
{
    ui::Rect bounds = ui::Window::keyWindow()->bounds();
    double y = uniform(0, bounds.height());
    double x = uniform(0, kEdgeWidth);
    double to = uniform(0, bounds.width());
    // Starts near the left edge, ends anywhere across the width, drifts up to 40 points vertically
    // and lasts 0.1 to 0.6.
    return makeStep("drag", {number(x), number(y), number(to), number(y + uniform(-40, 40)), number(uniform(0.1, 0.6))});
}

ScriptStep Monkey::longPress()
{
    double x = 0, y = 0;
    point(x, y);
    return makeStep("longpress", {number(x), number(y), number(uniform(0.3, kMaxTouchSeconds))});
}

ScriptStep Monkey::pinch()
{
    double x = 0, y = 0;
    point(x, y);
    // Two spreads, each from 30 to 320 points, are drawn independently, so the fingers may move
    // closer or apart.
    return makeStep("pinch", {number(x), number(y), number(uniform(kMinPinch, kMaxPinch)), number(uniform(kMinPinch, kMaxPinch)),
                              number(uniform(0.1, 0.6))});
}

ScriptStep Monkey::back() { return makeStep("back"); }

ScriptStep Monkey::type() { return makeStep("type", {kTypedTexts[static_cast<std::size_t>(pick(static_cast<int>(kTypedTexts.size())))]}); }

ScriptStep Monkey::search() { return makeStep("search"); }

ScriptStep Monkey::network() { return makeStep("network", {kNetworks[static_cast<std::size_t>(pick(static_cast<int>(kNetworks.size())))]}); }

// pick(2) gives 1 for landscape and 0 for portrait.
ScriptStep Monkey::rotate() { return makeStep("rotate", {pick(2) ? "landscape" : "portrait"}); }

ScriptStep Monkey::advance() { return makeStep("advance", {number(uniform(0, kMaxAdvance))}); }

ScriptStep Monkey::waitIdle() { return makeStep("wait-idle"); }

} // namespace uidriver
