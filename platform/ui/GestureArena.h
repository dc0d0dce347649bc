#pragma once

#include "platform/ui/Event.h"

namespace ui {

class GestureRecognizer;
class Window;

// Settles what happens around a recognition: competing recognizers on the same touches
// fail, recognizers waiting for this one to fail give up or go ahead, and the touches are
// taken away from their views. Also routes one event to recognizers and views.
class GestureArena {
public:
    // Delivers an event: recognizers first (deepest view first), then the hit views.
    static void dispatch(const Event& event);
    // Attaches the recognizers of the hit view and its ancestors to a new touch; those above a
    // control that keeps its touches are left out where they yield to controls.
    static void attachRecognizers(Touch& touch, View* hitView);

    static void didRecognize(GestureRecognizer& recognizer);
    static void didFail(GestureRecognizer& recognizer);
    static bool canRecognizeTogether(GestureRecognizer& a, GestureRecognizer& b);
};

} // namespace ui
