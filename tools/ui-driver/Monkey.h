#pragma once

#include "tools/ui-driver/Script.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

namespace uidriver {

class UiDriver;

// Random use of the app from a seed, as an impatient person's hands: taps anywhere, drags and
// swipes (from the screen's edge too), long presses, pinches, back, typing into a field being
// edited, network flips, turns of the device, time passing and waits for idle. Each event is a
// driver step, so the list of events reads as a script.
//
// After each event the monkey lets the app's background work (requests, decoding) finish without
// moving the clock, and the clock moves from timer to timer with the same pause at each, so what
// the next event meets does not hang on how fast the machine is, and the same seed gives the same
// events; transitions and scrolling are still under way when it comes. Only a tap followed at
// once by back does not wait in between, so a screen goes while its requests are still out.
class Monkey {
public:
    Monkey(UiDriver& driver, std::uint64_t seed);

    // Runs `events` events, writing each step to `log` (when given) before it runs, so the log
    // ends at the step that broke even if the app dies. The empty text when the app took them
    // all; else which event failed and why (a wait that ran out means a hang).
    std::string run(long events, std::ostream* log);

private:
    struct Choice {
        int weight;
        ScriptStep (Monkey::*make)();
        // Null: the event is always possible.
        bool (Monkey::*possible)() const;
    };
    static const std::vector<Choice>& choices();

    std::string runEvents(long events, std::ostream* log);
    ScriptStep nextStep();
    double uniform(double from, double to);
    int pick(int count);
    void point(double& x, double& y);

    bool canGoBack() const;
    bool isTyping() const;

    ScriptStep tap();
    ScriptStep tapThenBack();
    ScriptStep drag();
    ScriptStep edgeSwipe();
    ScriptStep longPress();
    ScriptStep pinch();
    ScriptStep back();
    ScriptStep type();
    ScriptStep search();
    ScriptStep network();
    ScriptStep rotate();
    ScriptStep advance();
    ScriptStep waitIdle();

    UiDriver& m_driver;
    std::mt19937_64 m_random;
    // The last event asked for a back at once, before its background work finished.
    bool m_backNext = false;
};

} // namespace uidriver
