#pragma once

#include "platform/ui/Touch.h"

#include <memory>
#include <string>

namespace ui {

class Event;

// Base of everything that takes input: views, view controllers, the window and the
// application. Touches a responder does not handle travel to its next responder; keyboard
// text goes to the one first responder of the process.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> firstResponder();

    // Keyboard input, delivered to the first responder when it takes text.
    virtual bool acceptsTextInput() const { return false; }
    virtual void insertText(const std::string& text);
    virtual void deleteBackward() {}
    // The keyboard's return key (the search key of a search bar).
    virtual void returnKeyPressed() {}

    // This responder as a shared pointer of a derived type; null when not owned by a shared_ptr.
    template <class T> std::shared_ptr<T> sharedAs()
    {
        auto self = weak_from_this().lock();
        return std::dynamic_pointer_cast<T>(self);
    }
    template <class T> std::weak_ptr<T> weakAs() { return sharedAs<T>(); }
};

} // namespace ui
