/*
 * Walks the window's view tree depth first in subview order, carrying the combined opacity and the
 * current clip. It records label texts and segment titles with the part of each that is visible on
 * screen. find then searches that list from its end.
 */
#include "tools/ui-driver/ScreenReader.h"

#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"

namespace uidriver {

namespace {

// Below this opacity nothing is legible.
constexpr double kMinVisibleAlpha = 0.05;

void collect(const ui::View& view, const ui::Rect& clip, double alpha, std::vector<VisibleText>& out)
{
    if (view.isHidden()) return;
    // Opacity multiplies down the tree: a 0.2 view inside a 0.2 parent gives 0.04, below 0.05, so
    // the view and its subtree are skipped.
    alpha *= view.alpha();
    if (alpha < kMinVisibleAlpha) return;
    // Converting to a null view gives window coordinates, so all rectangles share one space with
    // the clip.
    ui::Rect onScreen = view.convertRectTo(view.bounds(), nullptr);
    ui::Rect visible = onScreen.intersection(clip);
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (!label->text().empty() && label->textColor().alpha() > 0 && !visible.isEmpty()) {
            out.push_back({label->text(), visible});
        }
    }
    // A segmented control draws its titles itself, with no label to find; a person still reads them.
    if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view)) {
        for (int i = 0; i < segments->numberOfSegments(); ++i) {
            ui::Rect segment = view.convertRectTo(segments->segmentFrame(i), nullptr).intersection(clip);
            if (!segments->titleForSegment(i).empty() && !segment.isEmpty()) {
                out.push_back({segments->titleForSegment(i), segment});
            }
        }
    }
    // Only a clipping view narrows its subviews' clip; a view that does not clip passes its own
    // clip on, so a child can overhang it.
    ui::Rect childClip = view.clipsToBounds() ? visible : clip;
    // A clipping view with nothing visible hides all its subviews, so the walk stops there.
    if (view.clipsToBounds() && childClip.isEmpty()) return;
    for (const auto& sub : view.subviews()) collect(*sub, childClip, alpha, out);
}

} // namespace

std::vector<VisibleText> ScreenReader::visibleTexts(ui::Window& window)
{
    // Layout runs first so frames are current before they are converted.
    window.layoutIfNeeded();
    std::vector<VisibleText> texts;
    collect(window, window.bounds(), 1.0, texts);
    return texts;
}

const VisibleText* ScreenReader::find(const std::vector<VisibleText>& texts, const std::string& needle)
{
    // Walks backward so that, when two entries contain the needle, the one drawn later is
    // returned.
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->text.find(needle) != std::string::npos) return &*it;
    }
    return nullptr;
}

} // namespace uidriver
