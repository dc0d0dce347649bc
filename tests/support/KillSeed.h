#pragma once

#include <cstdlib>

namespace testsupport {

// The seed of a kill test's random moments: fixed, so that a failing run can be repeated, or the
// one LUMEKO_KILL_SEED names, to try others by hand.
inline unsigned killSeed()
{
    const char* seedText = std::getenv("LUMEKO_KILL_SEED");
    return seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261214u;
}

} // namespace testsupport
