/*
 * Makes litehtml elements whose layout watches the container's deadline. Each one wraps a library
 * element class and, before every render or inline render, asks the document's
 * WebDocumentContainer to throw LayoutTimeout once its deadline has passed. make picks the library
 * class for a known tag and wraps the generic html_tag for any other tag. It returns null for the
 * tags the library builds itself.
 */
#include "platform/ui/WebTimedElement.h"

#include "platform/ui/WebDocumentContainer.h"

#include <el_anchor.h>
#include <el_body.h>
#include <el_div.h>
#include <el_font.h>
#include <el_para.h>
#include <el_table.h>
#include <el_td.h>
#include <el_tr.h>

#include <functional>
#include <map>

namespace ui {

namespace {

template <class Element>
class Timed : public Element {
public:
    using Element::Element;

    int render(int x, int y, int max_width, bool second_pass = false) override
    {
        checkDeadline();
        return Element::render(x, y, max_width, second_pass);
    }

    int render_inline(const litehtml::element::ptr& container, int max_width) override
    {
        checkDeadline();
        return Element::render_inline(container, max_width);
    }

private:
    void checkDeadline() const
    {
        // With no document, or a container of another type, the render goes on unchecked.
        if (auto document = this->get_document()) {
            if (auto* owner = dynamic_cast<WebDocumentContainer*>(document->container())) owner->checkDeadline();
        }
    }
};

using Maker = std::function<std::shared_ptr<litehtml::element>(const std::shared_ptr<litehtml::document>&)>;

template <class Element>
Maker maker()
{
    return [](const std::shared_ptr<litehtml::document>& document) { return std::make_shared<Timed<Element>>(document); };
}

// The library's own element classes for these tags (as its document makes them).
const std::map<std::string, Maker>& makers()
{
    // `th` shares `el_td` with `td`; the table is built once, on first use.
    static const std::map<std::string, Maker> table{
        {"a", maker<litehtml::el_anchor>()}, {"body", maker<litehtml::el_body>()}, {"div", maker<litehtml::el_div>()},
        {"font", maker<litehtml::el_font>()}, {"p", maker<litehtml::el_para>()}, {"table", maker<litehtml::el_table>()},
        {"td", maker<litehtml::el_td>()}, {"th", maker<litehtml::el_td>()}, {"tr", maker<litehtml::el_tr>()},
    };
    return table;
}

// Tags the library makes elements of their own for, which are not wrapped.
bool isLibrarysOwn(const std::string& tagName)
{
    static const char* const kOwn[] = {"br", "img", "style", "script", "title", "link", "base"};
    for (const char* own : kOwn) {
        if (tagName == own) return true;
    }
    return false;
}

} // namespace

std::shared_ptr<litehtml::element> WebTimedElement::make(const std::string& tagName,
                                                         const std::shared_ptr<litehtml::document>& document)
{
    if (auto found = makers().find(tagName); found != makers().end()) return found->second(document);
    // Null leaves these tags to the library, so their elements are not timed.
    if (isLibrarysOwn(tagName)) return nullptr;
    return std::make_shared<Timed<litehtml::html_tag>>(document);
}

} // namespace ui
