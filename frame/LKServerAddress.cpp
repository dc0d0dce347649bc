/*
 * Reads the configured server address on every call, trims it, and prefixes it to request paths.
 */
#include "frame/LKServerAddress.h"

#include "frame/LKSettingKeys.h"
#include "platform/foundation/Settings.h"

std::string LKServerAddress::base()
{
    std::string address = foundation::Settings::shared().value(LKSettingKeys::kServerBaseURL);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string LKServerAddress::urlWithPath(const std::string& path) { return base() + path; }
