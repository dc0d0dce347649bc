#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace kit {

// The video player's progress: a thin track with the played part in the brand colour and a
// round thumb. Dragging the thumb (or tapping the track) moves it; the seek handler hears the
// chosen fraction when the finger lifts, so a drag seeks once, not for every move.
class VideoProgressSlider : public ui::View {
public:
    static constexpr double kTrackHeight = 2;
    static constexpr double kThumbSide = 14;

    using SeekHandler = std::function<void(double fraction)>;

    VideoProgressSlider();

    // 0 to 1; ignored while a finger drags the thumb, so playback does not fight the finger.
    double value() const { return m_value; }
    void setValue(double fraction);
    bool isDragging() const { return m_dragging; }
    void setSeekHandler(SeekHandler handler) { m_onSeek = std::move(handler); }
    // Runs whenever a finger touches the slider (the bar then stays up).
    void setTouchHandler(std::function<void()> handler) { m_onTouch = std::move(handler); }

    void layoutSubviews() override;

private:
    void follow(double x, bool lifted);
    void place();

    std::shared_ptr<ui::View> m_track;
    std::shared_ptr<ui::View> m_played;
    std::shared_ptr<ui::View> m_thumb;
    double m_value = 0;
    bool m_dragging = false;
    SeekHandler m_onSeek;
    std::function<void()> m_onTouch;
};

} // namespace kit
