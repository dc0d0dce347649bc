/*
 * Checks how kit::Record builds a record from JSON through a declared schema. Each schema() chains
 * declarations that map a JSON key to a member with a presence, and fromJSON returns either a
 * complete record or nothing. Every case in the table is parsed, mapped into a Box and flattened
 * by describe into one line, so a whole expected record is a single string and any failure shows
 * as "none". Separate tests cover listFromJSON, which drops elements it cannot build, and a list
 * nested 200000 levels deep that must be read without exhausting the stack.
 */
#include "platform/kit/Record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Two small records that use every kind of declaration: a key map ("id" -> box_id), an
// optional text, a required and an optional list, and an optional nested record.
class Item : public kit::Record<Item> {
public:
    // The schema is built once in a function-local static, so every mapping of an Item reads the
    // same declarations. Title is required and note is optional, so an object holding only a note
    // cannot be built.
    static const kit::RecordSchema<Item>& schema()
    {
        static const auto schema = kit::RecordSchema<Item>()
                                       .text("title", &Item::m_title)
                                       .text("note", &Item::m_note, kit::Presence::Optional);
        return schema;
    }
    KIT_TEXT_FIELD(title, setTitle)
    KIT_TEXT_FIELD(note, setNote)
};

class Box : public kit::Record<Box> {
public:
    static const kit::RecordSchema<Box>& schema()
    {
        // The JSON key "id" fills m_box_id. The key is what gets matched, not the member name,
        // which the case with a "box_id" key relies on.
        static const auto schema = kit::RecordSchema<Box>()
                                       .text("id", &Box::m_box_id)
                                       .text("label", &Box::m_label, kit::Presence::Optional)
                                       .list<Item>("items", &Box::m_items)
                                       .list<Item>("extras", &Box::m_extras, kit::Presence::Optional)
                                       .record<Item>("main", &Box::m_main, kit::Presence::Optional);
        return schema;
    }
    KIT_TEXT_FIELD(box_id, setBox_id)
    KIT_TEXT_FIELD(label, setLabel)
    KIT_LIST_FIELD(Item, items, setItems)
    KIT_LIST_FIELD(Item, extras, setExtras)
    KIT_RECORD_FIELD(Item, main, setMain)
};

// Present text is wrapped in quotes, so an empty string prints as '' and stays distinct from nil.
std::string describe(const std::optional<std::string>& text)
{
    return text ? "'" + *text + "'" : "nil";
}

// Prints each item by its quoted title alone. out.size() > 1 means something already follows the
// opening bracket, so the first element gets no comma; titles a and 2 give ['a','2'].
std::string describe(const std::vector<std::shared_ptr<Item>>& items)
{
    std::string out = "[";
    for (const auto& item : items) {
        out += (out.size() > 1 ? "," : "") + describe(item->title());
    }
    return out + "]";
}

// One line that shows every field, so that a case states the whole record it expects.
std::string describe(const std::shared_ptr<Box>& box)
{
    // A null pointer is what fromJSON gives on any failure, and it prints as none, so every
    // failing case expects exactly that word.
    if (!box) {
        return "none";
    }
    // The nested record is shown only by its title, and a missing one prints nil.
    return "id=" + describe(box->box_id()) + " label=" + describe(box->label()) + " items=" +
           describe(box->items()) + " extras=" + describe(box->extras()) +
           " main=" + (box->main() ? describe(box->main()->title()) : "nil");
}

// what names the case, json is parsed as written, and expected is the full describe line.
struct Case {
    const char* what;
    const char* json;
    const char* expected;
};

// Lets gtest print a failing parameter as its description instead of raw struct bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

// Every expectation other than "none" lists all five fields. extras=[] and main=nil show that an
// absent or null optional field leaves the member empty.
const Case kCases[] = {
    // The value itself.
    {"a list is no record", R"([{"id":"1","items":[]}])", "none"},
    {"a string is no record", R"("box")", "none"},
    {"a number is no record", "12", "none"},
    {"null is no record", "null", "none"},
    {"the smallest record", R"({"id":"1","items":[]})", "id='1' label=nil items=[] extras=[] main=nil"},

    // Text from strings and numbers.
    {"a string is kept as it is", R"({"id":" 漫画 ","items":[]})", "id=' 漫画 ' label=nil items=[] extras=[] main=nil"},
    {"empty text is not nil", R"({"id":"","label":"","items":[]})", "id='' label='' items=[] extras=[] main=nil"},
    {"an integer becomes its decimal text", R"({"id":7,"items":[]})", "id='7' label=nil items=[] extras=[] main=nil"},
    {"a negative integer", R"({"id":-3,"items":[]})", "id='-3' label=nil items=[] extras=[] main=nil"},
    {"the largest unsigned integer", R"({"id":18446744073709551615,"items":[]})",
     "id='18446744073709551615' label=nil items=[] extras=[] main=nil"},
    {"a whole float reads as an integer", R"({"id":12.0,"items":[]})", "id='12' label=nil items=[] extras=[] main=nil"},
    {"a fraction keeps its digits", R"({"id":2.5,"items":[]})", "id='2.5' label=nil items=[] extras=[] main=nil"},
    {"a huge float in its shortest form", R"({"id":1e300,"items":[]})", "id='1e+300' label=nil items=[] extras=[] main=nil"},
    {"a boolean reads as 1 or 0", R"({"id":true,"label":false,"items":[]})", "id='1' label='0' items=[] extras=[] main=nil"},
    {"an object where text is declared", R"({"id":{"v":1},"items":[]})", "none"},
    {"a list where text is declared", R"({"id":["1"],"items":[]})", "none"},
    {"an object in an optional text", R"({"id":"1","label":{},"items":[]})", "none"},

    // Presence and the key map.
    {"a missing required key", R"({"items":[]})", "none"},
    {"a null required key", R"({"id":null,"items":[]})", "none"},
    {"a null optional text stays nil", R"({"id":"1","label":null,"items":[]})", "id='1' label=nil items=[] extras=[] main=nil"},
    {"the field's own name is not its key", R"({"box_id":"1","items":[]})", "none"},
    {"undeclared keys are ignored", R"({"id":"1","items":[],"cover":{"x":[1]},"more":null})",
     "id='1' label=nil items=[] extras=[] main=nil"},

    // Lists.
    {"a required list that is missing", R"({"id":"1"})", "none"},
    {"a required list that is null", R"({"id":"1","items":null})", "none"},
    {"a list given as an object", R"({"id":"1","items":{"title":"a"}})", "none"},
    {"a list given as text", R"({"id":"1","items":"a"})", "none"},
    {"an optional list that is null", R"({"id":"1","items":[],"extras":null})", "id='1' label=nil items=[] extras=[] main=nil"},
    {"an optional list that is not a list", R"({"id":"1","items":[],"extras":7})", "none"},
    {"objects are built in order", R"({"id":"1","items":[{"title":"a"},{"title":2}]})",
     "id='1' label=nil items=['a','2'] extras=[] main=nil"},
    {"elements that are not objects are skipped", R"({"id":"1","items":[1,"x",null,true,{"title":"a"},2.5]})",
     "id='1' label=nil items=['a'] extras=[] main=nil"},
    {"nested lists are walked in place",
     R"({"id":"1","items":[{"title":"a"},[{"title":"b"},[[],{"title":"c"}]],{"title":"d"}]})",
     "id='1' label=nil items=['a','b','c','d'] extras=[] main=nil"},
    {"one broken element fails the record", R"({"id":"1","items":[{"title":"a"},{"note":"b"}]})", "none"},
    {"a broken element inside a nested list", R"({"id":"1","items":[[{"title":"a"},{"title":[]}]]})", "none"},
    {"a broken element of an optional list", R"({"id":"1","items":[],"extras":[{}]})", "none"},

    // A nested record.
    {"a nested record", R"({"id":"1","items":[],"main":{"title":"m"}})", "id='1' label=nil items=[] extras=[] main='m'"},
    {"a nested record that cannot be built", R"({"id":"1","items":[],"main":{"note":"m"}})", "none"},
    {"a list where a nested record is declared", R"({"id":"1","items":[],"main":[{"title":"m"}]})", "none"},
    {"text where a nested record is declared", R"({"id":"1","items":[],"main":"m"})", "none"},
};

class RecordMapperCases : public testing::TestWithParam<Case> {};

TEST_P(RecordMapperCases, BuildsWhatTheJsonHolds)
{
    const Case& c = GetParam();
    // The text is parsed before mapping, so every case's json must be valid JSON. The failure
    // message repeats the description and the input.
    EXPECT_EQ(describe(Box::fromJSON(nlohmann::json::parse(c.json))), c.expected) << c.what << ": " << c.json;
}

// Instantiates one test per entry of kCases, in table order.
INSTANTIATE_TEST_SUITE_P(Table, RecordMapperCases, testing::ValuesIn(kCases));

TEST(RecordMapper, ListFromJsonLeavesOutWhatCannotBeBuilt)
{
    // The note-only object, 3 and null are left out, and the nested list is walked in place, so
    // the result is a, b, c in source order.
    auto items = Item::listFromJSON(nlohmann::json::parse(R"([{"title":"a"},{"note":"x"},3,null,[{"title":"b"}],{"title":"c"}])"));
    EXPECT_EQ(describe(items), "['a','b','c']");

    // A lone object is not a list, and a default-constructed json is null. Both give an empty
    // vector rather than a failure.
    EXPECT_TRUE(Item::listFromJSON(nlohmann::json::parse(R"({"title":"a"})")).empty());
    EXPECT_TRUE(Item::listFromJSON(nlohmann::json()).empty());
}

TEST(RecordMapper, ListsNestedVeryDeepDoNotExhaustTheStack)
{
    // Starts from one record at the bottom and wraps it in 200000 single-element arrays. Moving
    // the value in each round avoids copying the growing tree.
    nlohmann::json deep = nlohmann::json::array({nlohmann::json{{"title", "bottom"}}});
    for (int depth = 0; depth < 200000; ++depth) {
        deep = nlohmann::json::array({std::move(deep)});
    }
    nlohmann::json box{{"id", "1"}, {"items", std::move(deep)}};

    // Only the bottom record is found after all the wrapping, so items holds just 'bottom'.
    EXPECT_EQ(describe(Box::fromJSON(box)), "id='1' label=nil items=['bottom'] extras=[] main=nil");
}

} // namespace
