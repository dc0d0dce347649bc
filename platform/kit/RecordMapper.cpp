#include "platform/kit/RecordMapper.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace kit {

namespace {

// Doubles hold every integer exactly up to 2^53; beyond that the shortest round-trip form
// is the honest text of the number.
constexpr double kLargestExactInteger = 9007199254740992.0;

std::optional<std::string> textFromFloat(double number)
{
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    if (std::trunc(number) == number && std::fabs(number) <= kLargestExactInteger) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        // "-0" and "0" are the same number; the server never means a signed zero.
        return std::string(number == 0.0 ? "0" : buffer);
    }
    return nlohmann::json(number).dump();
}

} // namespace

std::optional<std::string> RecordMapper::textFromJSON(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return textFromFloat(value.get<double>());
    case nlohmann::json::value_t::boolean:
        // The server's clients read a JSON boolean as the number 1 or 0.
        return std::string(value.get<bool>() ? "1" : "0");
    default:
        return std::nullopt;
    }
}

bool RecordMapper::forEachObject(const nlohmann::json& list, const ObjectVisitor& visit)
{
    if (!list.is_array()) {
        return false;
    }
    // An explicit stack instead of recursion, so that a hostile answer nested a million
    // lists deep cannot exhaust the thread's stack.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&list, 0}};
    while (!pending.empty()) {
        auto& [array, index] = pending.back();
        if (index == array->size()) {
            pending.pop_back();
            continue;
        }
        const nlohmann::json& element = (*array)[index++];
        if (element.is_object()) {
            if (!visit(element)) {
                return false;
            }
        } else if (element.is_array()) {
            pending.emplace_back(&element, 0);
        }
    }
    return true;
}

} // namespace kit
