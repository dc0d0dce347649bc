/*
 * Stores the titles and the selected index; drawing reads segmentFrame and titleTextAttributes,
 * and a tap picks the segment under the finger by splitting the bounds into equal widths.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Event.h"

#include <cmath>

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items) : m_items(std::move(items))
{
    setOpaque(false);
    // Starts at 60 points per segment and 29 high: three items give 180 by 29.
    setFrame({0, 0, 60.0 * static_cast<double>(m_items.size()), 29});
}

const std::string& SegmentedControl::titleForSegment(int index) const
{
    // A static empty string, so an out-of-range index still returns a valid reference.
    static const std::string none;
    if (index < 0 || index >= numberOfSegments()) return none;
    return m_items[static_cast<std::size_t>(index)];
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitleTextAttributes(const TextAttributes& attributes, unsigned state)
{
    (state & ControlStateSelected ? m_selectedAttributes : m_normal) = attributes;
    setNeedsDisplay();
}

TextAttributes SegmentedControl::titleTextAttributes(unsigned state) const
{
    bool selected = state & ControlStateSelected;
    TextAttributes a = selected ? m_selectedAttributes : m_normal;
    if (!a.foregroundColor) a.foregroundColor = selected ? Color::white() : tintColor();
    // Selected text with no font of its own uses the normal font when one is set.
    if (!a.font) a.font = (selected && m_normal.font) ? m_normal.font : Font::systemFont(13);
    return a;
}

Rect SegmentedControl::segmentFrame(int index) const
{
    Rect b = bounds();
    double width = numberOfSegments() > 0 ? b.width() / numberOfSegments() : 0;
    return {b.x() + width * index, b.y(), width, b.height()};
}

int SegmentedControl::segmentAtPoint(Point point) const
{
    if (!bounds().contains(point) || numberOfSegments() == 0) return kNoSegment;
    double width = bounds().width() / numberOfSegments();
    // Equal widths: with width 180 and three segments, x = 125 gives floor(2.08) = 2; min keeps
    // the result at the last index at most.
    return std::min(numberOfSegments() - 1, static_cast<int>(std::floor((point.x - bounds().x()) / width)));
}

void SegmentedControl::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The segment is found before the base class handles the touch; tapping the selected segment
    // or outside every segment sends no value-changed.
    int segment = touches.empty() ? kNoSegment : segmentAtPoint(touches.front()->locationInView(this));
    Control::touchesEnded(touches, event);
    if (segment == kNoSegment || segment == m_selected) return;
    m_selected = segment;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui
