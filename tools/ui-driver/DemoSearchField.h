#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Label;
}

namespace uidriver {

// A one-line field of the kit demo that takes typed text while it is the first responder:
// a tap starts editing, the keyboard's search key hands the text on.
class DemoSearchField : public ui::View {
public:
    explicit DemoSearchField(const ui::Rect& frame);

    const std::string& text() const { return m_text; }
    void setSearchHandler(std::function<void(const std::string&)> handler) { m_onSearch = std::move(handler); }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool acceptsTextInput() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void refresh();

    std::string m_text;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::View> m_caret;
    std::function<void(const std::string&)> m_onSearch;
};

} // namespace uidriver
