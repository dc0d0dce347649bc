#pragma once

#include <string>

// The content server's address, as every screen builds its request URLs from it.
class LKServerAddress {
public:
    // The base address from the settings without its trailing slashes, so that a path that
    // starts with "/" never makes a double slash however the address was written.
    static std::string base();
    // The base address followed by the path (a path template already filled in).
    static std::string urlWithPath(const std::string& path);
};
