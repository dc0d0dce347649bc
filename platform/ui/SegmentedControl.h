#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TabBarItem.h"

#include <string>
#include <vector>

namespace ui {

// Segments with titles side by side; tapping an unselected segment selects it and sends
// value-changed. The tint colours the borders and the selected segment's fill.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> items);

    int numberOfSegments() const { return static_cast<int>(m_items.size()); }
    const std::string& titleForSegment(int index) const;
    int selectedSegmentIndex() const { return m_selected; }
    // Selects without sending value-changed, as a change made in code.
    void setSelectedSegmentIndex(int index);

    void setTitleTextAttributes(const TextAttributes& attributes, unsigned state);
    // Defaults: tint-coloured text when normal, white when selected, system font 13.
    TextAttributes titleTextAttributes(unsigned state) const;

    Rect segmentFrame(int index) const;
    int segmentAtPoint(Point point) const;

    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    std::vector<std::string> m_items;
    int m_selected = kNoSegment;
    TextAttributes m_normal;
    TextAttributes m_selectedAttributes;
};

} // namespace ui
