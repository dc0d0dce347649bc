#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class ViewController;

// The top of a view tree: holds the root screen, turns touches into events (hit-testing,
// gesture recognizers, then the touched view) and passes keyboard input to the first
// responder. Made with the main screen's bounds.
class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    Window* window() const override { return const_cast<Window*>(this); }

    // Replacing the root removes the old root's view (it disappears) and lets it go.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    const std::shared_ptr<ViewController>& rootViewController() const { return m_root; }
    // The screen on top: the root, through tab and navigation containers and presentations.
    ViewController* visibleViewController() const;

    // Adds a view that stays above the screens (the progress indicator): a subview added to the
    // window later, a new root's view included, goes below it.
    void addOverlaySubview(const std::shared_ptr<View>& view);
    void didAddSubview(View* subview) override;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    bool isVisible() const { return m_visible; }
    static Window* keyWindow();
    static const std::vector<Window*>& allWindows();
    static void layoutAllWindows();
    // Lays out this window's tree after the current run-loop work (at most once pending).
    void scheduleLayoutPass();

    // ---- Frames. Whatever shows this window (the desktop window's host, the UI driver) says so
    // after each frame of it that it has put on the screen.
    void didPresentFrame();
    bool hasPresentedFrame() const { return m_framePresented; }
    // Runs `work` once the window's first frame is on the screen, or at once when it already is:
    // for what a person must see from its start.
    void afterFirstFrame(std::function<void()> work);

    // ---- Touch input, by finger id, at points in window coordinates.
    void touchDown(int id, Point point);
    void touchMove(int id, Point point);
    void touchUp(int id, Point point);
    void touchCancel(int id);
    void cancelAllTouches();
    void sendEvent(const Event& event);
    bool hasActiveTouches() const { return !m_touches.empty(); }

    // ---- Keyboard. It is up while the first responder takes text.
    bool isKeyboardVisible() const;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturnKey();

    Responder* nextResponder() const override;

private:
    void touchChanged(int id, Point point, TouchPhase phase);

    std::shared_ptr<ViewController> m_root;
    std::vector<std::weak_ptr<View>> m_overlays;
    std::map<int, std::shared_ptr<Touch>> m_touches;
    std::vector<std::function<void()>> m_afterFirstFrame;
    bool m_visible = false;
    bool m_layoutPosted = false;
    bool m_framePresented = false;
};

} // namespace ui
