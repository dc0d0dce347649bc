/*
 * Reads the four HTTP settings as text. Each value that parses overrides the matching field of a
 * default net::HttpTimeouts, and the other fields keep their defaults.
 */
#include "platform/kit/HttpTimeoutSettings.h"

#include "platform/foundation/Settings.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kit {

namespace {

std::optional<double> nonNegative(const foundation::SettingKey& key)
{
    std::string text = foundation::Settings::shared().value(key);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Rejects text with anything after the number ("12s" stops at s), infinity, NaN, negatives and
    // values over 1e6.
    if (*end != '\0' || !std::isfinite(value) || value < 0 || value > 1e6) return std::nullopt;
    return value;
}

std::chrono::milliseconds milliseconds(const foundation::SettingKey& key, std::chrono::milliseconds fallback)
{
    auto seconds = nonNegative(key);
    // A setting of "2.5" seconds becomes 2500 ms.
    return seconds ? std::chrono::milliseconds(std::llround(*seconds * 1000)) : fallback;
}

} // namespace

net::HttpTimeouts HttpTimeoutSettings::current()
{
    net::HttpTimeouts timeouts;
    timeouts.connect = milliseconds(kHttpConnectTimeout, timeouts.connect);
    timeouts.total = milliseconds(kHttpTotalTimeout, timeouts.total);
    // "1.5" rounds to 2 bytes per second.
    if (auto limit = nonNegative(kHttpLowSpeedLimit)) timeouts.lowSpeedBytesPerSecond = std::lround(*limit);
    // The library measures the speed in whole seconds: a fraction rounds up.
    if (auto window = nonNegative(kHttpLowSpeedTime))
        timeouts.lowSpeedTime = std::chrono::seconds(std::lround(std::ceil(*window)));
    return timeouts;
}

} // namespace kit
