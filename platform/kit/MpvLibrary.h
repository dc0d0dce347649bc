#pragma once

#include <string>

namespace kit {

// libmpv, opened when it is first needed rather than when the program starts. With the decoders,
// filters and outputs it brings along it is well over a hundred shared libraries, and linking them
// all before main() took longer than everything else before the window's first frame. The player
// calls libmpv's own functions as declared in its headers; their definitions in MpvLibrary.cpp
// open the library on first use and forward to it.
class MpvLibrary {
public:
    MpvLibrary() = delete;

    // Opens the library unless it is open; false when it cannot be opened (said once in the log).
    static bool open();
    // Opens it on a thread of its own, so that the first video does not wait for it.
    static void openInBackground();
    // libmpv's function of that name, or null when the library or the function is missing.
    static void* function(const char* name);
    // The file the library is opened from, named after the major version of the client API that
    // the player is built against (libmpv.so.2 for API 2.x).
    static std::string fileName();
};

} // namespace kit
