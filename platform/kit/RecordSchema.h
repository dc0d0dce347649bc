#pragma once

#include "platform/kit/RecordMapper.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// The declaration of one record type: each field with its JSON key, its presence, and what
// it holds (text, a list of records of one type, or one nested record). Building follows
// the mapper's rules:
// - the value must be a JSON object; keys that no field declares are ignored;
// - a required key that is missing or null means no record; a missing or null optional
//   field stays empty;
// - text takes a string or a number (RecordMapper::textFromJSON); anything else fails;
// - a list takes a JSON list whose object elements all build (RecordMapper::forEachObject);
// - a nested record takes a JSON object that builds.
template <class T>
class RecordSchema {
public:
    using Text = std::optional<std::string>;
    template <class U>
    using List = std::vector<std::shared_ptr<U>>;

    RecordSchema& text(std::string key, Text T::*field, Presence presence = Presence::Required)
    {
        return add(std::move(key), presence, [field](T& target, const nlohmann::json& value) {
            auto text = RecordMapper::textFromJSON(value);
            if (!text) {
                return false;
            }
            target.*field = std::move(text);
            return true;
        });
    }

    template <class U>
    RecordSchema& list(std::string key, List<U> T::*field, Presence presence = Presence::Required)
    {
        return add(std::move(key), presence, [field](T& target, const nlohmann::json& value) {
            List<U> items;
            bool built = RecordMapper::forEachObject(value, [&items](const nlohmann::json& object) {
                auto item = U::fromJSON(object);
                if (!item) {
                    return false;
                }
                items.push_back(std::move(item));
                return true;
            });
            if (built) {
                target.*field = std::move(items);
            }
            return built;
        });
    }

    template <class U>
    RecordSchema& record(std::string key, std::shared_ptr<U> T::*field, Presence presence = Presence::Required)
    {
        return add(std::move(key), presence, [field](T& target, const nlohmann::json& value) {
            auto nested = U::fromJSON(value);
            target.*field = nested;
            return nested != nullptr;
        });
    }

    // The record built from `value`, or nullptr when it cannot be built. JSON exceptions
    // are the caller's (Record::fromJSON) to turn into nullptr.
    std::shared_ptr<T> build(const nlohmann::json& value) const
    {
        if (!value.is_object()) {
            return nullptr;
        }
        auto record = std::make_shared<T>();
        for (const Field& field : m_fields) {
            auto found = value.find(field.key);
            if (found == value.end() || found->is_null()) {
                if (field.presence == Presence::Required) {
                    return nullptr;
                }
                continue;
            }
            if (!field.assign(*record, *found)) {
                return nullptr;
            }
        }
        return record;
    }

private:
    using Assign = std::function<bool(T& record, const nlohmann::json& value)>;
    struct Field {
        std::string key;
        Presence presence;
        Assign assign;
    };

    RecordSchema& add(std::string key, Presence presence, Assign assign)
    {
        m_fields.push_back({std::move(key), presence, std::move(assign)});
        return *this;
    }

    std::vector<Field> m_fields;
};

} // namespace kit
