/*
 * Draws a one-line text field from a label and a thin caret view. Every change of focus or text
 * goes through refresh, which shows the grey placeholder or the navy text, moves the caret past
 * the text and shows it only while the field is the first responder. The return key hands the text
 * to the search handler, if one was set.
 */
#include "tools/ui-driver/DemoSearchField.h"

#include "platform/ui/Label.h"
#include "tools/ui-driver/DemoTheme.h"

#include <algorithm>

namespace uidriver {

namespace {
const char* const kPlaceholder = "输入漫画名";
constexpr double kTextInset = 12;
} // namespace

DemoSearchField::DemoSearchField(const ui::Rect& frame) : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    // Half the height as radius gives fully rounded ends.
    layer().setCornerRadius(frame.height() / 2);
    layer().setBorderWidth(1);
    layer().setBorderColor(DemoTheme::grey());
    m_label = std::make_shared<ui::Label>(ui::Rect{kTextInset, 0, frame.width() - 2 * kTextInset, frame.height()});
    m_label->setFont(ui::Font::systemFont(15));
    addSubview(m_label);
    // The caret leaves 8 points above and below.
    m_caret = ui::View::make(ui::Rect{kTextInset, 8, 2, frame.height() - 16});
    m_caret->setBackgroundColor(DemoTheme::brandRed());
    addSubview(m_caret);
    refresh();
}

bool DemoSearchField::becomeFirstResponder()
{
    // The base call runs first, so refresh sees the new first-responder state.
    bool became = ui::View::becomeFirstResponder();
    refresh();
    return became;
}

bool DemoSearchField::resignFirstResponder()
{
    bool resigned = ui::View::resignFirstResponder();
    refresh();
    return resigned;
}

void DemoSearchField::insertText(const std::string& text)
{
    m_text += text;
    refresh();
}

void DemoSearchField::deleteBackward()
{
    // Drop one whole UTF-8 character, not a byte of it.
    while (!m_text.empty()) {
        unsigned char last = static_cast<unsigned char>(m_text.back());
        m_text.pop_back();
        // UTF-8 continuation bytes look like 10xxxxxx: for a three-byte character, two of them are
        // dropped and then the lead byte, where the loop stops.
        if ((last & 0xC0) != 0x80) break;
    }
    refresh();
}

void DemoSearchField::returnKeyPressed()
{
    if (m_onSearch) m_onSearch(m_text);
}

void DemoSearchField::touchesEnded(const ui::TouchSet&, const ui::Event&) { becomeFirstResponder(); }

void DemoSearchField::refresh()
{
    bool empty = m_text.empty();
    m_label->setText(empty ? kPlaceholder : m_text);
    m_label->setTextColor(empty ? DemoTheme::grey() : DemoTheme::navy());
    // The caret sits after the text but never past the label: text 40 points wide puts it at 12 +
    // 40 + 1 = 53.
    double textWidth = empty ? 0 : std::min(m_label->sizeThatFits({0, 0}).width, m_label->bounds().width());
    m_caret->setFrame({kTextInset + textWidth + 1, 8, 2, bounds().height() - 16});
    m_caret->setHidden(!isFirstResponder());
    setNeedsDisplay();
}

} // namespace uidriver
