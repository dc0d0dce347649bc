#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace kit {

// Whether a declared field must arrive (present and not null) for its record to be built.
enum class Presence { Required, Optional };

// The rules every record shares, whatever its fields: how a JSON value becomes text and how
// a JSON list is walked for the objects that become its records.
class RecordMapper {
public:
    using ObjectVisitor = std::function<bool(const nlohmann::json& object)>;

    // A JSON string as it is, a JSON number as its decimal text (12, never 12.0). Any other
    // kind of value has no text, and a record that declares text there cannot be built.
    static std::optional<std::string> textFromJSON(const nlohmann::json& value);

    // Visits, in order, every element of `list` that is an object; an element that is itself
    // a list is walked in its place by the same rule, and anything else is skipped. Stops at
    // the first visit that answers false. Answers false when `list` is not a list or a visit
    // failed.
    static bool forEachObject(const nlohmann::json& list, const ObjectVisitor& visit);
};

} // namespace kit
