/*
 * Passes each unhandled touch phase along the next-responder chain, and keeps one first responder
 * per environment as a weak pointer in an environment service. becomeFirstResponder asks the
 * current holder to resign before it takes the slot, so a holder that refuses keeps it. Because
 * the slot is weak, a destroyed responder drops out of it without resigning.
 */
#include "platform/ui/Responder.h"

#include "platform/foundation/Environment.h"
#include "platform/ui/Event.h"

namespace ui {

namespace {

// The responder that takes typed text (main thread only).
struct FirstResponder {
    std::weak_ptr<Responder> responder;
};

// Reached through the current environment, so separate environments keep separate first
// responders.
std::weak_ptr<Responder>& firstResponderSlot()
{
    return foundation::Environment::current().service<FirstResponder>()->responder;
}

} // namespace

Responder::~Responder() = default;

void Responder::touchesBegan(const TouchSet& touches, const Event& event)
{
    // The chain ends where nextResponder() returns null, which is the base class's answer.
    if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Null when this object is not owned by a shared_ptr; such a responder can never take the
    // slot.
    auto self = weak_from_this().lock();
    if (!self) return false;
    if (auto current = firstResponder()) {
        if (!current->resignFirstResponder()) return false;
    }
    firstResponderSlot() = self;
    return true;
}

bool Responder::resignFirstResponder()
{
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    firstResponderSlot().reset();
    return true;
}

bool Responder::isFirstResponder() const
{
    auto current = firstResponderSlot().lock();
    // Compares addresses, so an expired slot and another responder both give false.
    return current && current.get() == this;
}

std::shared_ptr<Responder> Responder::firstResponder() { return firstResponderSlot().lock(); }

void Responder::insertText(const std::string&) {}

} // namespace ui
