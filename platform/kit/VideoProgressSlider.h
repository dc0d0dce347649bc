#pragma once

#include "platform/ui/Control.h"

#include <functional>
#include <memory>

namespace kit {

// The video player's progress: a thin track with the played part in the brand colour and a
// round thumb. The slider tracks its own touch: the thumb follows the finger from where it
// touches down (a tap on the track moves it there), and the seek handler hears the chosen
// fraction where the finger lifts, so a drag seeks once, not for every move.
class VideoProgressSlider : public ui::Control {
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
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void follow(const ui::TouchSet& touches, bool lifted);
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
