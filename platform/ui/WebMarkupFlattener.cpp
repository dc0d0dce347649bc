/*
 * One pass over the page copies the text between tags unchanged and follows the open elements on a
 * stack, closing the ones the parser would close when the next tag starts. A start tag past the
 * nesting or table limits still goes on the stack but is left out of the copy, and its end tag,
 * when it comes, shares that fate, so what lies between stays as text of the kept element around
 * it. When nothing was left out the input itself comes back. In text mode the same pass runs, and
 * every tag it copies turns into at most one blank.
 */
#include "platform/ui/WebMarkupFlattener.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

// Elements with no end tag: their tags are copied and never go on the stack, so they add no depth
// and no limit leaves them out.
constexpr std::array kVoidElements{"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                                   "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"};
// Elements whose content is text up to their own end tag.
constexpr std::array kRawTextElements{"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                                      "noframes", "plaintext"};
// Start tags that end an open paragraph.
constexpr std::array kParagraphClosers{"address", "article", "aside", "blockquote", "center", "details", "dir",
                                       "div", "dl", "fieldset", "figcaption", "figure", "footer", "form", "h1",
                                       "h2", "h3", "h4", "h5", "h6", "header", "hr", "main", "menu", "nav", "ol",
                                       "p", "pre", "section", "summary", "table", "ul", "li", "dd", "dt"};
// Table parts are kept only while the innermost open table was kept, so the rows and cells of a
// left-out table don't attach to a table further out.
constexpr std::array kTableParts{"tbody", "thead", "tfoot", "tr", "td", "th", "caption", "colgroup"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(), [name](const char* n) { return name == n; });
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Follows the open elements of a page and copies it, leaving out the tags past the limits.
class Scanner {
public:
    Scanner(std::string_view html, WebMarkupFlattener::Limits limits, bool textOnly)
        : m_html(html), m_limits(limits), m_textOnly(textOnly), m_dropped(textOnly)
    {
        m_out.reserve(html.size());
    }

    std::string run()
    {
        while (m_at < m_html.size()) step();
        // m_dropped starts true in text mode, so text always returns the built string; in flatten
        // mode a page that lost no tag comes back byte for byte.
        return m_dropped ? std::move(m_out) : std::string(m_html);
    }

private:
    struct Open {
        std::string name;
        bool kept;
    };

    void step()
    {
        std::size_t tag = m_html.find('<', m_at);
        if (tag == std::string_view::npos) tag = m_html.size();
        copy(m_at, tag);
        m_at = tag;
        if (m_at < m_html.size()) markup();
    }

    void markup()
    {
        std::string_view rest = m_html.substr(m_at);
        // A comment runs to the first `-->` found past its own `<!--`, so `<!-->` does not end it;
        // declarations and processing instructions run to the next `>`.
        if (rest.rfind("<!--", 0) == 0) return skipThrough("-->", 4);
        if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) return skipThrough(">", 1);
        if (rest.size() > 2 && rest[1] == '/' && isLetter(rest[2])) return endTag();
        if (rest.size() > 1 && isLetter(rest[1])) return startTag();
        // A `<` followed by none of a letter, `/` and a letter, `!` or `?` (as in `a < b`) is
        // plain text.
        copy(m_at, m_at + 1);
        ++m_at;
    }

    void skipThrough(std::string_view end, std::size_t from)
    {
        std::size_t found = m_html.find(end, m_at + from);
        std::size_t stop = found == std::string_view::npos ? m_html.size() : found + end.size();
        copyMarkup(m_at, stop);
        m_at = stop;
    }

    // The name after `<` or `</`, lower-cased, and the position past the tag's `>` (quoted
    // attribute values may hold one).
    std::pair<std::string, std::size_t> readTag(std::size_t nameStart) const
    {
        std::size_t i = nameStart;
        std::string name;
        while (i < m_html.size() && !isTagSpace(m_html[i]) && m_html[i] != '/' && m_html[i] != '>') {
            name += lower(m_html[i++]);
        }
        char quote = 0;
        bool afterEquals = false;
        // Example: in `<a title="1>2">` the `=` sets afterEquals, the quote opens, the inner `>`
        // is passed over, and the position past the last `>` is returned; in `<a b=x">` the quote
        // follows `x`, not `=`, so it opens nothing and the `>` after it ends the tag.
        for (; i < m_html.size(); ++i) {
            char c = m_html[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (afterEquals && (c == '"' || c == '\'')) {
                quote = c;
            } else if (c == '>') {
                return {name, i + 1};
            }
            // A value is quoted only where it starts right after its `=` (blanks between allowed).
            if (!isTagSpace(c)) afterEquals = !quote && c == '=';
        }
        return {name, m_html.size()};
    }

    void startTag()
    {
        auto [name, end] = readTag(m_at + 1);
        std::size_t start = m_at;
        m_at = end;
        // Void and raw-text elements are never pushed, so they take no depth and are never left
        // out.
        if (isOneOf(name, kVoidElements)) return copyMarkup(start, end);
        if (isOneOf(name, kRawTextElements)) {
            copyMarkup(start, end);
            return copyRawText(name);
        }
        closeImplied(name);
        bool kept = mayOpen(name);
        push(name, kept);
        if (kept) {
            copyMarkup(start, end);
        } else {
            // The tag is left out but still pushed, so its end tag can be matched and left out
            // too.
            m_dropped = true;
        }
    }

    void copyRawText(const std::string& name)
    {
        // The match is case-insensitive against the lower-cased name, so `</SCRIPT>` ends
        // `<script>`; tags inside the raw text are not followed.
        std::string closing = "</" + name;
        std::size_t i = m_at;
        for (;; ++i) {
            i = m_html.find("</", i);
            if (i == std::string_view::npos) break;
            std::string_view candidate = m_html.substr(i, closing.size());
            if (std::equal(candidate.begin(), candidate.end(), closing.begin(), closing.end(),
                           [](char a, char b) { return lower(a) == b; })) {
                break;
            }
        }
        // With no end tag the raw text runs to the end of the page; otherwise the copy stops past
        // the end tag's `>`. In text mode the raw content adds nothing, since the blank for the
        // start tag already ends the output.
        std::size_t stop = i == std::string_view::npos ? m_html.size() : readTag(i + 2).second;
        copyMarkup(m_at, stop);
        m_at = stop;
    }

    void endTag()
    {
        auto [name, end] = readTag(m_at + 2);
        std::size_t start = m_at;
        m_at = end;
        auto open = m_counts.find(name);
        if (open == m_counts.end() || open->second == 0) {
            // The parser ignores an end tag with nothing to close (but for a few it turns into
            // elements); it is copied as it came.
            return copyMarkup(start, end);
        }
        bool kept = false;
        // Pops down to the innermost element of this name; the elements above it close with no end
        // tag of their own. Only the matched element's kept flag decides this end tag:
        // `<div><span></div>` pops the span, then the div, and copies `</div>` if the div was
        // kept.
        while (!m_stack.empty()) {
            bool matched = m_stack.back().name == name;
            kept = pop();
            if (matched) break;
        }
        if (kept) {
            copyMarkup(start, end);
        } else {
            m_dropped = true;
        }
    }

    // The parser closes an open paragraph, list item or cell when the next one starts.
    void closeImplied(const std::string& name)
    {
        auto topIs = [this](std::initializer_list<std::string_view> names) {
            return !m_stack.empty() && std::find(names.begin(), names.end(), m_stack.back().name) != names.end();
        };
        if (isOneOf(name, kParagraphClosers) && topIs({"p"})) pop();
        if (name == "li" && topIs({"li"})) pop();
        if ((name == "dt" || name == "dd") && topIs({"dt", "dd"})) pop();
        if (name == "option" && topIs({"option"})) pop();
        bool rowPart = name == "tr" || name == "td" || name == "th" || name == "tbody" || name == "thead" ||
                       name == "tfoot";
        // The rules run in order, so a `<tbody>` after `<tbody><tr><td>` closes the td, then the
        // tr, then the open tbody.
        if (rowPart && topIs({"td", "th"})) pop();
        if ((name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") && topIs({"tr"})) pop();
        if ((name == "tbody" || name == "thead" || name == "tfoot") && topIs({"tbody", "thead", "tfoot"})) pop();
    }

    bool mayOpen(const std::string& name) const
    {
        // Depth counts kept elements only, and falls only when a kept element closes. With depth
        // 48, the 49th nested kept element and everything inside it lose their tags.
        if (m_keptDepth >= m_limits.depth) return false;
        if (name == "table") return m_keptTables < m_limits.tableDepth;
        // The parts of a table left out go with it.
        if (isOneOf(name, kTableParts)) return m_tables.empty() || m_tables.back();
        return true;
    }

    void push(const std::string& name, bool kept)
    {
        m_stack.push_back({name, kept});
        ++m_counts[name];
        if (kept) ++m_keptDepth;
        if (name == "table") {
            m_tables.push_back(kept);
            if (kept) ++m_keptTables;
        }
    }

    // Closes the innermost open element; says whether its tags were kept.
    bool pop()
    {
        Open top = std::move(m_stack.back());
        m_stack.pop_back();
        --m_counts[top.name];
        if (top.kept) --m_keptDepth;
        if (top.name == "table") {
            m_tables.pop_back();
            if (top.kept) --m_keptTables;
        }
        return top.kept;
    }

    void copy(std::size_t from, std::size_t to) { m_out.append(m_html.substr(from, to - from)); }

    // Markup is copied, or in text alone becomes a blank between the texts around it.
    void copyMarkup(std::size_t from, std::size_t to)
    {
        // A tag becomes a blank unless the output is empty or already ends in one:
        // `<p>a</p><p>b</p>` gives `a b `.
        if (!m_textOnly) return copy(from, to);
        if (!m_out.empty() && m_out.back() != ' ') m_out += ' ';
    }

    std::string_view m_html;
    WebMarkupFlattener::Limits m_limits;
    bool m_textOnly;
    bool m_dropped;
    std::string m_out;
    std::size_t m_at = 0;
    std::vector<Open> m_stack;
    std::unordered_map<std::string, std::size_t> m_counts;
    std::vector<bool> m_tables;
    std::size_t m_keptDepth = 0;
    std::size_t m_keptTables = 0;
};

} // namespace

std::string WebMarkupFlattener::flatten(std::string_view html) { return flatten(html, Limits{}); }

std::string WebMarkupFlattener::flatten(std::string_view html, Limits limits)
{
    return Scanner(html, limits, false).run();
}

std::string WebMarkupFlattener::text(std::string_view html) { return Scanner(html, Limits{}, true).run(); }

} // namespace ui
