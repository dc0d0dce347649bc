#pragma once

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// Where a test keeps its screenshots and other files for a person to look at afterwards.
// ctest names a folder per test program in the build tree; run by hand, it is ./artifacts.
// (Read at run time, so the test's objects do not carry the build folder's path and the
// compiler cache serves them to every clone of the project.)
inline std::filesystem::path artifactsDir()
{
    const char* dir = std::getenv("LUMEKO_ARTIFACTS_DIR");
    return (dir && *dir) ? std::filesystem::path(dir) : std::filesystem::path("artifacts");
}

} // namespace testsupport
