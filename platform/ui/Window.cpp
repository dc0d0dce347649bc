/*
 * Keeps a process-wide list of live windows and one key-window slot, both function-local statics,
 * which each Window joins when built and leaves when destroyed. Layout can be deferred:
 * scheduleLayoutPass posts at most one task per window to the main run loop, and that task checks
 * the window is still listed before touching it, while layoutAllWindows lays out every listed
 * window at once. A touch is hit-tested and given gesture recognizers when it begins, and each
 * later change of it is wrapped with all current touches in an Event for GestureArena. Keyboard
 * input reaches the global first responder only while it accepts text, and views added through
 * addOverlaySubview are raised above every subview added later.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace ui {

namespace {

// Raw pointers, but the destructor removes its own entry, so the list holds only windows that are
// still alive.
std::vector<Window*>& windows()
{
    static std::vector<Window*> all;
    return all;
}

// Null until makeKeyWindow; when the key window is destroyed the slot goes back to null and no
// other window becomes key.
Window*& keyWindowSlot()
{
    static Window* key = nullptr;
    return key;
}

} // namespace

// Delegates to the frame constructor, so the window takes the main screen's bounds.
Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) { windows().push_back(this); }

Window::~Window()
{
    // The constructor adds each window exactly once, so this removes its only entry.
    std::erase(windows(), this);
    if (keyWindowSlot() == this) keyWindowSlot() = nullptr;
}

const std::vector<Window*>& Window::allWindows() { return windows(); }

Window* Window::keyWindow() { return keyWindowSlot(); }

void Window::layoutAllWindows()
{
    // Loops over a copy, so a window made or destroyed during another's layout cannot invalidate
    // the loop.
    auto all = windows();
    for (Window* w : all) {
        // Clearing the flag lets a later scheduleLayoutPass post again; a task already posted
        // still runs and calls layoutIfNeeded a second time.
        w->m_layoutPosted = false;
        w->layoutIfNeeded();
    }
}

void Window::scheduleLayoutPass()
{
    // A task is already queued, and it will lay out whatever changed since.
    if (m_layoutPosted) return;
    m_layoutPosted = true;
    // Windows may live on the stack in tests, so the task looks the window up by address.
    foundation::RunLoop::main().post([self = this] {
        auto& all = windows();
        if (std::find(all.begin(), all.end(), self) == all.end()) return;
        // Cleared before the rotation call, so a scheduleLayoutPass made during rotation posts a
        // fresh task.
        self->m_layoutPosted = false;
        // The delegate's orientation answer can change at any time (a screen that allowed
        // rotation goes away); it is followed before the next pass lays the screen out.
        Application::shared().attemptRotationToDeviceOrientation();
        // Checked again because the rotation call can run code that destroys this window.
        if (std::find(all.begin(), all.end(), self) == all.end()) return;
        self->layoutIfNeeded();
    });
}

void Window::addOverlaySubview(const std::shared_ptr<View>& view)
{
    if (!view) return;
    // Drops expired entries and any earlier entry for the same view, so adding it again moves it
    // to the end of the list without duplicating it.
    std::erase_if(m_overlays, [&view](const std::weak_ptr<View>& kept) {
        auto overlay = kept.lock();
        return !overlay || overlay == view;
    });
    // Recorded before addSubview, so didAddSubview finds the view in the list and returns without
    // reordering anything.
    m_overlays.push_back(view);
    addSubview(view);
}

void Window::didAddSubview(View* subview)
{
    View::didAddSubview(subview);
    std::erase_if(m_overlays, [](const std::weak_ptr<View>& kept) { return kept.expired(); });
    for (const auto& kept : m_overlays) {
        auto overlay = kept.lock();
        // The view being added is itself an overlay, and addSubview has already put it on top.
        if (overlay.get() == subview) return;
    }
    // Bringing a view to the front only reorders, so it does not come back here.
    for (const auto& kept : m_overlays) {
        auto overlay = kept.lock();
        // Raised in list order, so the last overlay added ends topmost: with overlays A then B,
        // adding V leaves V, A, B from back to front. Overlays that have left this window are
        // skipped.
        if (overlay->superview() == this) bringSubviewToFront(overlay.get());
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    // Setting the same controller again, or null while there is none, does nothing.
    if (controller == m_root) return;
    std::shared_ptr<ViewController> old = std::move(m_root);
    m_root = std::move(controller);
    // viewIfLoaded does not load a view, so an old root that never showed is not made to build one
    // just to remove it.
    if (old && old->viewIfLoaded()) old->viewIfLoaded()->removeFromSuperview();
    if (m_root) {
        auto& view = m_root->view();
        view->setFrame(bounds());
        view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // Going through addSubview triggers didAddSubview, which raises any overlays above the new
        // root's view.
        addSubview(view);
    }
    // The old root goes here, running its destructor unless someone else still holds it.
    old.reset();
}

ViewController* Window::visibleViewController() const
{
    ViewController* vc = m_root.get();
    while (vc) {
        // At each level a presented controller wins over a container's child.
        if (vc->presentedViewController()) {
            vc = vc->presentedViewController();
        } else if (auto* tab = dynamic_cast<TabBarController*>(vc); tab && tab->selectedViewController()) {
            vc = tab->selectedViewController();
        } else if (auto* nav = dynamic_cast<NavigationController*>(vc); nav && nav->topViewController()) {
            vc = nav->topViewController();
        } else {
            // Stops at a controller that presents nothing and is not a container with a child; a
            // null root yields null.
            break;
        }
    }
    return vc;
}

// The slot is simply replaced; the previous key window is not told.
void Window::makeKeyWindow() { keyWindowSlot() = this; }

void Window::didPresentFrame()
{
    // Only the first reported frame releases the queued work.
    if (m_framePresented) return;
    m_framePresented = true;
    // The list is moved out before it runs, so work that calls afterFirstFrame runs at once (the
    // flag is already set) instead of being added to a list in use.
    auto waiting = std::move(m_afterFirstFrame);
    m_afterFirstFrame.clear();
    for (auto& work : waiting) work();
}

void Window::afterFirstFrame(std::function<void()> work)
{
    // Once the first frame is shown, work runs synchronously inside this call.
    if (m_framePresented) {
        work();
    } else {
        m_afterFirstFrame.push_back(std::move(work));
    }
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
    // rootViewMovedToWindow fires only on the first call; later calls just make the window key
    // again and lay it out.
    if (!m_visible) {
        m_visible = true;
        // Only when the root's view is loaded and is directly a subview of this window.
        if (m_root && m_root->viewIfLoaded() && m_root->viewIfLoaded()->superview() == this) {
            m_root->rootViewMovedToWindow();
        }
    }
    layoutIfNeeded();
}

// ---- Touches

void Window::touchDown(int id, Point point) { touchChanged(id, point, TouchPhase::Began); }

void Window::touchMove(int id, Point point) { touchChanged(id, point, TouchPhase::Moved); }

void Window::touchUp(int id, Point point) { touchChanged(id, point, TouchPhase::Ended); }

// Unknown ids are ignored; a known touch is cancelled at its last location.
void Window::touchCancel(int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    touchChanged(id, it->second->locationInWindow(), TouchPhase::Cancelled);
}

void Window::cancelAllTouches()
{
    // Ids are collected first because touchCancel erases entries from m_touches.
    std::vector<int> ids;
    for (auto& [id, touch] : m_touches) ids.push_back(id);
    for (int id : ids) touchCancel(id);
}

void Window::touchChanged(int id, Point point, TouchPhase phase)
{
    // The same timestamp goes on the touch and on its event.
    double now = foundation::RunLoop::main().now();
    std::shared_ptr<Touch> touch;
    if (phase == TouchPhase::Began) {
        // A finger that never lifted is replaced by the new one.
        if (m_touches.count(id)) touchCancel(id);
        // Lays out first so hit testing uses current frames.
        layoutIfNeeded();
        touch = std::make_shared<Touch>(id, point, now);
        touch->m_window = this;
        // The hit may be null; the touch then has no view but still goes to attachRecognizers.
        View* hit = hitTest(point, nullptr);
        if (hit) touch->m_view = hit->shared();
        GestureArena::attachRecognizers(*touch, hit);
        m_touches[id] = touch;
    } else {
        auto it = m_touches.find(id);
        // Moves and lifts for an id that is not tracked, such as one already cancelled, are
        // dropped.
        if (it == m_touches.end()) return;
        touch = it->second;
        touch->m_previous = touch->m_location;
        touch->m_location = point;
        touch->m_timestamp = now;
    }
    touch->m_phase = phase;
    TouchSet all;
    // Built before the erase below, so a touch that ends or is cancelled is still in the event's
    // set of touches.
    for (auto& [tid, t] : m_touches) all.push_back(t);
    Event event(now, {touch}, all);
    // Erased before dispatch, so a handler sees the finger gone and can start a new touch with the
    // same id; the local shared_ptr keeps the Touch alive.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_touches.erase(id);
    sendEvent(event);
}

void Window::sendEvent(const Event& event) { GestureArena::dispatch(event); }

// ---- Keyboard

bool Window::isKeyboardVisible() const
{
    auto first = Responder::firstResponder();
    if (!first || !first->acceptsTextInput()) return false;
    auto* view = dynamic_cast<View*>(first.get());
    // A first responder that is not a View counts for this window; a view in another window does
    // not.
    return !view || view->window() == this;
}

void Window::insertText(const std::string& text)
{
    // Text is dropped when no first responder takes it.
    if (auto first = Responder::firstResponder(); first && first->acceptsTextInput()) first->insertText(text);
}

void Window::deleteBackward()
{
    if (auto first = Responder::firstResponder(); first && first->acceptsTextInput()) first->deleteBackward();
}

void Window::pressReturnKey()
{
    if (auto first = Responder::firstResponder(); first && first->acceptsTextInput()) first->returnKeyPressed();
}

// The responder chain ends at the application.
Responder* Window::nextResponder() const { return &Application::shared(); }

} // namespace ui
