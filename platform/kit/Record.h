#pragma once

#include "platform/kit/RecordMapper.h"
#include "platform/kit/RecordSchema.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// Base of every record built from JSON. A record class T derives from Record<T>, declares
// its fields with the KIT_*_FIELD macros below and defines
//     static const kit::RecordSchema<T>& schema();
// which names each field's JSON key, presence and kind once:
//
//     class LKChapterModel : public kit::Record<LKChapterModel> {
//     public:
//         static const kit::RecordSchema<LKChapterModel>& schema();
//         KIT_TEXT_FIELD(title, setTitle)
//     };
//     const kit::RecordSchema<LKChapterModel>& LKChapterModel::schema()
//     {
//         static const auto schema = kit::RecordSchema<LKChapterModel>()
//             .text("title", &LKChapterModel::m_title);
//         return schema;
//     }
template <class T>
class Record {
public:
    // The record built from a JSON object, or nullptr when the JSON does not make one.
    // Never throws for any JSON value.
    static std::shared_ptr<T> fromJSON(const nlohmann::json& value)
    {
        try {
            return T::schema().build(value);
        } catch (const nlohmann::json::exception&) {
            return nullptr;
        }
    }

    // One record per object of a JSON list (nested lists walked in place), in order; objects
    // that do not make a record are left out. Anything but a list gives an empty list.
    static std::vector<std::shared_ptr<T>> listFromJSON(const nlohmann::json& list)
    {
        std::vector<std::shared_ptr<T>> records;
        RecordMapper::forEachObject(list, [&records](const nlohmann::json& object) {
            if (auto record = fromJSON(object)) {
                records.push_back(std::move(record));
            }
            return true;
        });
        return records;
    }

protected:
    Record() = default;
    ~Record() = default;
};

} // namespace kit

// A text field: `field()` reads it, `setter(value)` stores a copy (std::nullopt is nil,
// which differs from empty text). The value lives in `m_<field>`, which the schema names.
#define KIT_TEXT_FIELD(field, setter)                                                       \
public:                                                                                     \
    const std::optional<std::string>& field() const { return m_##field; }                   \
    void setter(std::optional<std::string> value) { m_##field = std::move(value); }         \
                                                                                            \
private:                                                                                    \
    std::optional<std::string> m_##field;                                                   \
                                                                                            \
public:

// A list of records of type Type, in order.
#define KIT_LIST_FIELD(Type, field, setter)                                                 \
public:                                                                                     \
    const std::vector<std::shared_ptr<Type>>& field() const { return m_##field; }           \
    void setter(std::vector<std::shared_ptr<Type>> value) { m_##field = std::move(value); } \
                                                                                            \
private:                                                                                    \
    std::vector<std::shared_ptr<Type>> m_##field;                                           \
                                                                                            \
public:

// One nested record of type Type, shared with whoever set it; nullptr when there is none.
#define KIT_RECORD_FIELD(Type, field, setter)                                               \
public:                                                                                     \
    const std::shared_ptr<Type>& field() const { return m_##field; }                        \
    void setter(std::shared_ptr<Type> value) { m_##field = std::move(value); }              \
                                                                                            \
private:                                                                                    \
    std::shared_ptr<Type> m_##field;                                                        \
                                                                                            \
public:
