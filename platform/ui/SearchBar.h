#pragma once

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class Button;
class Label;

// A search field with a placeholder and an optional cancel button. Tapping the field asks the
// delegate, then takes keyboard focus (the window's keyboard comes up); typed text, including
// Chinese from an input method, arrives through insertText. The keyboard's return key is the
// search key.
class SearchBar : public View {
public:
    static constexpr double kCancelButtonWidth = 50;
    static constexpr const char* kCancelTitle = "取消";

    SearchBar();
    explicit SearchBar(const Rect& frame);

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return m_delegate.lock(); }

    const std::string& text() const { return m_text; }
    // A change made in code; the delegate hears only the user's changes.
    void setText(std::string text);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);

    // The rounded field and the cancel button, for the painter and for taps.
    Rect fieldFrame() const;
    Button& cancelButton() const { return *m_cancel; }
    const Label& displayLabel() const { return *m_label; }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool acceptsTextInput() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    void refreshLabel();
    void userChangedText();

    std::weak_ptr<SearchBarDelegate> m_delegate;
    std::string m_text;
    std::string m_placeholder;
    bool m_showsCancel = false;
    std::shared_ptr<Label> m_label;
    std::shared_ptr<Button> m_cancel;
};

} // namespace ui
