#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct mpv_handle;
struct mpv_render_context;

namespace ui {
class Image;
}

namespace kit {

// One libmpv player whose video is drawn by mpv's software renderer into bitmaps the view
// tree paints. Decoding, demuxing and the network run on mpv's own threads; this object is
// used on the main thread only, and mpv's notices reach it there through main-queue posts.
// Each post is coalesced, so a main thread that falls behind renders the newest frame only.
class MpvPlayer {
public:
    // A frame larger than this many pixels is refused, not decoded (a hostile stream could
    // declare any size).
    static constexpr std::int64_t kMaxFramePixels = 4096LL * 2304;
    // Seconds a stalled network read may take before the video counts as failed.
    static constexpr int kNetworkTimeout = 15;

    struct State {
        double duration = 0;  // seconds; 0 until known
        double position = 0;  // seconds played
        bool paused = true;
        bool loading = false; // a file was asked for and has not started (or is buffering)
        bool failed = false;  // the file could not be played
        bool ended = false;
        int videoWidth = 0;   // display size of the picture, 0 until known
        int videoHeight = 0;

        // Moving on: neither paused, nor failed, nor stopped at the end (where mpv holds the last
        // frame without calling itself paused).
        bool isPlaying() const { return !paused && !failed && !ended; }
    };

    // Null when libmpv cannot be set up.
    static std::shared_ptr<MpvPlayer> make();
    // Players that were asked for a file and have not yet both a first frame and the file's
    // length, nor failed or ended (a driver that waits for the app to settle waits for these),
    // counted in the current environment.
    static int openingCount();
    ~MpvPlayer();
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    // Runs on the main thread whenever the state changed, and whenever a new frame waits.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void setFrameHandler(std::function<void()> handler) { m_onFrame = std::move(handler); }

    // Plays an http or https URL; any other URL fails at once (the state says failed).
    void load(const std::string& url);
    // Drops the current file; the state goes back to empty.
    void stop();
    void setPaused(bool paused);
    void seek(double seconds);
    const State& state() const { return m_state; }

    // Draws the newest frame at this pixel size (premultiplied ARGB32, opaque); null when no
    // frame is waiting or the size is empty.
    std::shared_ptr<ui::Image> renderFrame(int pixelWidth, int pixelHeight, double scale);
    // Whether a frame waits to be drawn (set by mpv's update notice, cleared by renderFrame).
    bool hasNewFrame() const { return m_frameWaiting; }

private:
    struct Bridge;
    struct OpeningCount;

    MpvPlayer() = default;
    bool setUp();
    void drainEvents();
    void handleProperty(const char* name, int format, void* data);
    void takeFrameNotice();
    void refuseOversizedVideo();
    void setOpening(bool opening);
    void updateOpening();

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::shared_ptr<Bridge> m_bridge;
    // The count of the environment the player was made in, which it leaves when it goes.
    std::shared_ptr<OpeningCount> m_openingCount;
    State m_state;
    bool m_frameWaiting = false;
    bool m_opening = false;
    bool m_frameArrived = false;
    // Stopped, or a file was asked for and mpv has not started playing it yet.
    bool m_awaitingPlayback = false;
    std::function<void()> m_onChange;
    std::function<void()> m_onFrame;
};

} // namespace kit
