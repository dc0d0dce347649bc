/*
 * Turns SDL events into touches, scrolls, zooms, text and key actions on one ui::Window. `handle`
 * sends each event by type to `mouseButton`, `mouseMotion`, `wheel` or `key`, and `key` tries
 * `shortcut` before the editing keys. The left button acts as the single finger `kMouseFinger`,
 * and `m_fingerDown` records whether a touch is open, so that release, motion, focus loss and
 * Escape act only on a touch begun here. `m_pointer` holds the last pointer position in points,
 * which the wheel uses to find the scroll view under it. `m_quit` is set by SDL's quit event or
 * Ctrl+Q and is read through `quitRequested`.
 */
#include "platform/render/InputRouter.h"

#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace render {

namespace {

using Status = net::ReachabilityStatus;

// F1 to F4 match with or without Ctrl, while 1 to 4 match only with Ctrl. Any other key yields
// nullopt so the caller can go on to its other shortcuts. F5 and Ctrl+0 are handled by the caller,
// because they clear the forced status rather than set one.
std::optional<Status> statusForKey(SDL_Keycode key, bool ctrl)
{
    switch (key) {
    case SDLK_F1: return Status::ReachableViaWiFi;
    case SDLK_F2: return Status::ReachableViaWWAN;
    case SDLK_F3: return Status::NotReachable;
    case SDLK_F4: return Status::Unknown;
    default: break;
    }
    if (!ctrl) return std::nullopt;
    switch (key) {
    case SDLK_1: return Status::ReachableViaWiFi;
    case SDLK_2: return Status::ReachableViaWWAN;
    case SDLK_3: return Status::NotReachable;
    case SDLK_4: return Status::Unknown;
    default: return std::nullopt;
    }
}

// Any orientation that `isLandscape` reports as landscape goes back to Portrait, and every other
// orientation goes to LandscapeRight.
void toggleDeviceOrientation()
{
    auto& app = ui::Application::shared();
    bool landscape = ui::isLandscape(app.deviceOrientation());
    app.setDeviceOrientation(landscape ? ui::InterfaceOrientation::Portrait : ui::InterfaceOrientation::LandscapeRight);
}

} // namespace

// The list is built on the first call and kept for the rest of the program. It is text only and
// does not drive `shortcut` or `key`, so a key added or changed there must be added here by hand.
const std::vector<InputRouter::Shortcut>& InputRouter::shortcuts()
{
    static const std::vector<Shortcut> list = {
        {"Mouse button", "one finger: press, drag and release"},
        {"Wheel (Shift: sideways)", "scroll the scroll view under the pointer"},
        {"Ctrl+wheel", "zoom the scroll view under the pointer, where zooming is allowed"},
        {"Typing", "text to the field being edited (the input method works)"},
        {"Return", "the keyboard's search key"},
        {"Escape", "cancel the touch in progress, else put the keyboard away"},
        {"Ctrl+R", "turn the device between portrait and landscape"},
        {"F1 or Ctrl+1", "network: Wi-Fi"},
        {"F2 or Ctrl+2", "network: cellular"},
        {"F3 or Ctrl+3", "network: offline"},
        {"F4 or Ctrl+4", "network: unknown"},
        {"F5 or Ctrl+0", "network: as the machine's links say"},
        {"Ctrl+Q", "quit"},
    };
    return list;
}

// Divides SDL window coordinates by m_unitsPerPoint. With the default of 2, a click at (300, 500)
// becomes the point (150, 250).
ui::Point InputRouter::toPoint(double x, double y) const { return {x / m_unitsPerPoint, y / m_unitsPerPoint}; }

bool InputRouter::handle(const SDL_Event& event)
{
    switch (event.type) {
    // Quitting is not input for the app, so the event only raises the flag and still returns
    // false.
    case SDL_QUIT: m_quit = true; return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return mouseButton(event.button);
    case SDL_MOUSEMOTION: return mouseMotion(event.motion);
    case SDL_MOUSEWHEEL: return wheel(event.wheel);
    // Text goes to the window whether or not a finger is down.
    case SDL_TEXTINPUT: m_window.insertText(event.text.text); return true;
    case SDL_KEYDOWN: return key(event.key);
    case SDL_WINDOWEVENT:
        // A finger cannot stay down in a window that lost the pointer to another one.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_fingerDown) {
            m_fingerDown = false;
            m_window.touchCancel(kMouseFinger);
            return true;
        }
        return false;
    default: return false;
    }
}

bool InputRouter::mouseButton(const SDL_MouseButtonEvent& event)
{
    // Only the left button counts. Mouse events that SDL reports with SDL_TOUCH_MOUSEID come from
    // a touch device and are dropped, so they never become mouse-finger touches.
    if (event.button != SDL_BUTTON_LEFT || event.which == SDL_TOUCH_MOUSEID) return false;
    m_pointer = toPoint(event.x, event.y);
    // A press always opens a touch, even when m_fingerDown is already set.
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        m_fingerDown = true;
        m_window.touchDown(kMouseFinger, m_pointer);
        return true;
    }
    // A release with no open touch is not input. This happens after focus loss or Escape has
    // already cancelled the touch.
    if (!m_fingerDown) return false;
    m_fingerDown = false;
    m_window.touchUp(kMouseFinger, m_pointer);
    return true;
}

bool InputRouter::mouseMotion(const SDL_MouseMotionEvent& event)
{
    // The position is kept even with no button down, so that a later wheel event on an older SDL
    // still knows where the pointer is.
    m_pointer = toPoint(event.x, event.y);
    if (!m_fingerDown) return false;
    m_window.touchMove(kMouseFinger, m_pointer);
    return true;
}

bool InputRouter::wheel(const SDL_MouseWheelEvent& event)
{
#if SDL_VERSION_ATLEAST(2, 26, 0)
    // Before SDL 2.26 the wheel event carries no position, and the last motion or button position
    // is used instead.
    m_pointer = toPoint(event.mouseX, event.mouseY);
#endif
#if SDL_VERSION_ATLEAST(2, 0, 18)
    double notchesX = event.preciseX, notchesY = event.preciseY;
#else
    double notchesX = event.x, notchesY = event.y;
#endif
    // Flipped wheels are negated so that a positive notch always means the same physical turn.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notchesX = -notchesX;
        notchesY = -notchesY;
    }
    SDL_Keymod mods = SDL_GetModState();
    // With Shift held the axes are swapped, so the ordinary vertical wheel scrolls sideways.
    if (mods & KMOD_SHIFT) std::swap(notchesX, notchesY);
    bool zoom = (mods & KMOD_CTRL) != 0;
    // A tie counts as vertical, so a (0, 0) event looks for a view that can scroll vertically.
    bool horizontal = std::abs(notchesX) > std::abs(notchesY);
    ui::ScrollView* scrollView = scrollViewUnder(m_pointer, horizontal, zoom);
    if (!scrollView) return false;
    if (zoom) {
        // Only the vertical notches zoom. Each notch multiplies the scale by kZoomStep: two
        // notches give 1.1² = 1.21 times the scale, and -2 notches divide it by 1.21. No minimum
        // or maximum is applied here.
        scrollView->setZoomScale(scrollView->zoomScale() * std::pow(kZoomStep, notchesY), false);
        return true;
    }
    // The wheel turning towards the user moves the content up, as a finger pushing it does.
    scroll(*scrollView, notchesX * kWheelStep, -notchesY * kWheelStep);
    return true;
}

// Walks from the hit-tested view up through its superviews and returns the innermost scroll view
// that has scrolling enabled and can act. For a zoom this means its zoom range spans more than one
// scale; otherwise it must be able to scroll along the dominant axis. An inner view that cannot
// move that way therefore passes the wheel to an outer one.
ui::ScrollView* InputRouter::scrollViewUnder(ui::Point point, bool horizontal, bool zoom) const
{
    for (ui::View* v = m_window.hitTest(point, nullptr); v; v = v->superview()) {
        auto* scrollView = dynamic_cast<ui::ScrollView*>(v);
        if (!scrollView || !scrollView->isScrollEnabled()) continue;
        if (zoom ? scrollView->maximumZoomScale() > scrollView->minimumZoomScale()
                 : horizontal ? scrollView->canScrollHorizontally() : scrollView->canScrollVertically()) {
            return scrollView;
        }
    }
    return nullptr;
}

void InputRouter::scroll(ui::ScrollView& scrollView, double dx, double dy)
{
    // The offset limits come from the scroll view. Both branches clamp the target into them.
    ui::Point min = scrollView.minimumContentOffset(), max = scrollView.maximumContentOffset();
    ui::Point offset = scrollView.contentOffset();
    if (scrollView.isPagingEnabled()) {
        // A paging view moves by whole pages, one per notch.
        ui::Size page = scrollView.bounds().size;
        // The sign of the delta alone picks the direction. One notch or several move exactly one
        // page either way.
        double stepX = dx == 0 ? 0 : (dx > 0 ? page.width : -page.width);
        double stepY = dy == 0 ? 0 : (dy > 0 ? page.height : -page.height);
        // The current offset is first snapped to the nearest page, and max(…, 1) keeps a zero-size
        // view from dividing by zero. For example, width 320, offset 650 and dx 40 give
        // round(2.03) = 2, so the target is 640 + 320 = 960 before clamping.
        ui::Point target{std::clamp(std::round(offset.x / std::max(page.width, 1.0)) * page.width + stepX, min.x, max.x),
                         std::clamp(std::round(offset.y / std::max(page.height, 1.0)) * page.height + stepY, min.y,
                                    max.y)};
        scrollView.setContentOffset(target, true);
        return;
    }
    // Using max(min, max) as the upper bound keeps the clamp range valid when the content is
    // smaller than the view. In that case max < min, and std::clamp requires lo <= hi.
    ui::Point target{std::clamp(offset.x + dx, min.x, std::max(min.x, max.x)),
                     std::clamp(offset.y + dy, min.y, std::max(min.y, max.y))};
    // An axis that cannot scroll keeps its current offset rather than jumping to the clamped one.
    if (!scrollView.canScrollHorizontally()) target.x = offset.x;
    if (!scrollView.canScrollVertically()) target.y = offset.y;
    scrollView.setContentOffset(target);
}

bool InputRouter::key(const SDL_KeyboardEvent& event)
{
    // Shortcuts run first, so their keys never reach the window as editing keys.
    if (shortcut(event)) return true;
    switch (event.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: m_window.pressReturnKey(); return true;
    case SDLK_BACKSPACE: m_window.deleteBackward(); return true;
    case SDLK_ESCAPE:
        // Escape first cancels an open touch. Only with no touch does it dismiss the keyboard by
        // resigning the first responder. It reports true even when there was nothing to do.
        if (m_fingerDown) {
            m_fingerDown = false;
            m_window.touchCancel(kMouseFinger);
        } else if (auto first = ui::Responder::firstResponder()) {
            first->resignFirstResponder();
        }
        return true;
    default: return false;
    }
}

bool InputRouter::shortcut(const SDL_KeyboardEvent& event)
{
    bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
    SDL_Keycode key = event.keysym.sym;
    // Key repeats are ignored, so holding Ctrl+R turns the device only once and holding F1 forces
    // the status only once.
    if (event.repeat) return false;
    if (auto status = statusForKey(key, ctrl)) {
        net::ReachabilityMonitor::shared().forceStatus(*status);
        return true;
    }
    // Calling forceStatus with no status is the entry that `shortcuts` lists as following the
    // machine's own links.
    if (key == SDLK_F5 || (ctrl && key == SDLK_0)) {
        net::ReachabilityMonitor::shared().forceStatus(std::nullopt);
        return true;
    }
    // Only Ctrl is checked, so Ctrl+Shift+R and Ctrl+Alt+R also turn the device.
    if (ctrl && key == SDLK_r) {
        toggleDeviceOrientation();
        return true;
    }
    if (ctrl && key == SDLK_q) {
        m_quit = true;
        return true;
    }
    return false;
}

} // namespace render
