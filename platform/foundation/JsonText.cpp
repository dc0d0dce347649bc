#include "platform/foundation/JsonText.h"

#include <utility>
#include <vector>

namespace foundation::JsonText {

namespace {

using Json = nlohmann::json;

// The library's own tree builder, with a count of open objects and arrays: a start past the
// limit answers false, which ends the parse as a failure. The library's parser keeps its own
// state in a list, not on the stack, so nothing here recurses.
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(Json& result) : m_builder(result, false) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text)
    {
        return m_builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return m_builder.string(value); }
    bool binary(Json::binary_t& value) { return m_builder.binary(value); }
    bool key(Json::string_t& value) { return m_builder.key(value); }

    bool start_object(std::size_t size) { return enter() && m_builder.start_object(size); }
    bool end_object()
    {
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return enter() && m_builder.start_array(size); }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        m_error = error.what();
        return m_builder.parse_error(position, token, error);
    }

    const std::string& error() const { return m_error; }

private:
    bool enter()
    {
        if (++m_depth <= kMaxDepth) return true;
        m_error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    std::size_t m_depth = 0;
    std::string m_error;
};

} // namespace

std::optional<Json> parse(std::string_view text, std::string* error)
{
    Json result;
    DepthLimitedBuilder builder(result);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        // Not expected with a builder that never throws; still a failure, never an escape.
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!ok) {
        if (error) *error = builder.error().empty() ? "not JSON" : builder.error();
        return std::nullopt;
    }
    return result;
}

std::string dump(const Json& value, int indent)
{
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::uint64_t indentationSize(const Json& value, int indent)
{
    if (indent < 0) return 0;
    const std::uint64_t step = static_cast<std::uint64_t>(indent);
    std::uint64_t extra = 0;
    std::vector<std::pair<const Json*, std::uint64_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (!node->is_structured() || node->empty()) continue;
        const std::uint64_t count = node->size();
        // Each member goes on a line of its own one level in, the closing bracket on its own
        // line at this level, and a member of an object gets a blank after its colon.
        extra += count * (1 + (level + 1) * step) + 1 + level * step;
        if (node->is_object()) extra += count;
        for (const auto& child : *node)
            if (child.is_structured()) pending.emplace_back(&child, level + 1);
    }
    return extra;
}

} // namespace foundation::JsonText
