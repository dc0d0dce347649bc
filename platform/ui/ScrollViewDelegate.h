#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {

class ScrollView;
class View;

// What a scroll view tells its delegate (every call optional). Table and collection view
// delegates derive from this one.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // On every change of the content offset: drags, deceleration, animated and direct changes.
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    // After the motion that followed a drag (a fling or a page swipe) came to rest.
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // After an animated offset change asked for in code.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The view that pinching zooms; null: no zooming.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
    // After the content size changed (heard by the scroll view's observers only, such as a
    // control that sits at the end of the content).
    virtual void scrollViewDidChangeContentSize(ScrollView&) {}
};

} // namespace ui
