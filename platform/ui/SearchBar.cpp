/*
 * Keeps the typed text in its own string and shows it through a label, with the placeholder in
 * light grey when the text is empty. Keyboard input edits that string and tells the delegate of
 * each change, while setText and setPlaceholder only refresh the label. A tap near the field takes
 * focus once the delegate agrees; the return key and the cancel button also go to the delegate.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
const Color kPlaceholderColor = Color::white(0.7);
} // namespace

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, 44}) {}

SearchBar::SearchBar(const Rect& frame)
    : View(frame), m_label(std::make_shared<Label>()), m_cancel(Button::make(ButtonType::System))
{
    setBackgroundColor(Color::white(0.79));
    m_label->setFont(Font::systemFont(14));
    addSubview(m_label);
    m_cancel->setTitle(std::string(kCancelTitle), ControlStateNormal);
    m_cancel->setHidden(true);
    // The button belongs to this bar; its action runs only while it is this bar's subview.
    m_cancel->addAction(
        [this](Control& sender) {
            if (sender.superview() != this) return;
            // Holds the bar alive while the delegate runs, in case the delegate releases it; the
            // lock gives null when the bar is not owned by a shared_ptr.
            auto keep = weak_from_this().lock();
            if (auto d = m_delegate.lock()) d->searchBarCancelButtonClicked(*this);
        },
        ControlEventTouchUpInside);
    addSubview(m_cancel);
    refreshLabel();
}

void SearchBar::setText(std::string text)
{
    m_text = std::move(text);
    refreshLabel();
}

void SearchBar::setPlaceholder(std::string placeholder)
{
    m_placeholder = std::move(placeholder);
    refreshLabel();
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    m_showsCancel = shows;
    m_cancel->setHidden(!shows);
    setNeedsLayout();
    setNeedsDisplay();
}

void SearchBar::refreshLabel()
{
    bool empty = m_text.empty();
    m_label->setText(empty ? m_placeholder : m_text);
    m_label->setTextColor(empty ? kPlaceholderColor : Color::black());
    setNeedsDisplay();
}

Rect SearchBar::fieldFrame() const
{
    Rect b = bounds();
    // With the cancel button shown, the field leaves room for it: a 320 by 44 bar gives {8, 8,
    // 246, 28}; without the button the width is 304. The width never goes below zero.
    double right = m_showsCancel ? kCancelButtonWidth + kMargin : 0;
    return {kMargin, (b.height() - kFieldHeight) / 2, std::max(0.0, b.width() - 2 * kMargin - right), kFieldHeight};
}

void SearchBar::layoutSubviews()
{
    View::layoutSubviews();
    Rect field = fieldFrame();
    m_label->setFrame(field.insetBy(kMargin, 0));
    Rect b = bounds();
    // Placed at the right edge even while hidden, so showing it needs only a relayout.
    m_cancel->setFrame({b.width() - kMargin - kCancelButtonWidth, 0, kCancelButtonWidth, b.height()});
}

bool SearchBar::becomeFirstResponder()
{
    // Already focused: succeed without asking the delegate again or sending a second did-begin.
    if (isFirstResponder()) return true;
    auto keep = weak_from_this().lock();
    auto d = m_delegate.lock();
    // The delegate may refuse before focus is taken; did-begin follows only once the responder
    // change succeeds.
    if (d && !d->searchBarShouldBeginEditing(*this)) return false;
    if (!View::becomeFirstResponder()) return false;
    if (d) d->searchBarTextDidBeginEditing(*this);
    setNeedsDisplay();
    return true;
}

bool SearchBar::resignFirstResponder()
{
    if (!isFirstResponder()) return true;
    if (!View::resignFirstResponder()) return false;
    if (auto d = m_delegate.lock()) d->searchBarTextDidEndEditing(*this);
    setNeedsDisplay();
    return true;
}

void SearchBar::userChangedText()
{
    refreshLabel();
    auto keep = weak_from_this().lock();
    if (auto d = m_delegate.lock()) d->searchBarTextDidChange(*this, m_text);
}

void SearchBar::insertText(const std::string& text)
{
    if (text.empty()) return;
    m_text += text;
    userChangedText();
}

void SearchBar::deleteBackward()
{
    if (m_text.empty()) return;
    // Remove one whole UTF-8 character, not one byte.
    std::size_t cut = m_text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_text[cut]) & 0xC0) == 0x80) --cut;
    // The loop above steps back over UTF-8 continuation bytes (10xxxxxx): for "a" followed by the
    // two bytes C3 B1, cut starts at 2, moves to 1 at B1, stops at C3, and erase(1) leaves "a".
    m_text.erase(cut);
    userChangedText();
}

void SearchBar::returnKeyPressed()
{
    auto keep = weak_from_this().lock();
    if (auto d = m_delegate.lock()) d->searchBarSearchButtonClicked(*this);
}

void SearchBar::touchesBegan(const TouchSet&, const Event&) {}

void SearchBar::touchesEnded(const TouchSet& touches, const Event&)
{
    if (touches.empty()) return;
    // The tap area is the field grown by the margin on every side; only the first touch decides.
    if (fieldFrame().insetBy(-kMargin, -kMargin).contains(touches.front()->locationInView(this))) becomeFirstResponder();
}

} // namespace ui
