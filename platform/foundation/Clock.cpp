/*
 * Steady seconds for the run loop.
 */
#include "platform/foundation/Clock.h"

namespace foundation {

double SteadyClock::now() const
{
    using namespace std::chrono;
    // Seconds as a double since the steady clock's own epoch; it never goes back.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace foundation
