#include "platform/kit/MpvPlayer.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/AudioOutput.h"
#include "platform/net/URL.h"
#include "platform/ui/Image.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// Options set before the core starts: no configuration files, scripts, terminal or on-screen
// controls (the view draws its own), software decoding, and the guards against hostile streams.
const char* const kOptions[][2] = {
    {"config", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"sub-auto", "no"},
    {"audio-display", "no"},
    {"vd-lavc-threads", "2"},
    {"demuxer-max-bytes", "16MiB"},
    {"video-timing-offset", "0"},
};

} // namespace

// What the notices of mpv's threads need: the player to post to, and whether a post is on its way.
// It lives until the mpv core is gone, so a notice never reaches a freed object.
struct MpvPlayer::Bridge {
    std::weak_ptr<MpvPlayer> player;
    std::atomic<bool> eventPosted{false};
    std::atomic<bool> framePosted{false};
};

struct MpvPlayer::OpeningCount {
    int players = 0;
};

int MpvPlayer::openingCount() { return foundation::Environment::current().service<OpeningCount>()->players; }

std::shared_ptr<MpvPlayer> MpvPlayer::make()
{
    std::shared_ptr<MpvPlayer> player(new MpvPlayer());
    player->m_openingCount = foundation::Environment::current().service<OpeningCount>();
    player->m_bridge = std::make_shared<Bridge>();
    player->m_bridge->player = player;
    if (!player->setUp())
        return nullptr;
    return player;
}

bool MpvPlayer::setUp()
{
    m_mpv = mpv_create();
    if (!m_mpv)
        return false;
    for (const auto& option : kOptions)
        mpv_set_option_string(m_mpv, option[0], option[1]);
    if (!AudioOutput::shared().playsSound())
        mpv_set_option_string(m_mpv, "ao", "null");
    mpv_set_option_string(m_mpv, "network-timeout", std::to_string(kNetworkTimeout).c_str());
    std::string maxPixels = "max_pixels=" + std::to_string(kMaxFramePixels);
    mpv_set_option_string(m_mpv, "vd-lavc-o", maxPixels.c_str());
    if (mpv_initialize(m_mpv) < 0)
        return false;

    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        return false;
    }
    mpv_observe_property(m_mpv, 0, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, 0, "dheight", MPV_FORMAT_INT64);

    // Both notices come from mpv's threads, where no mpv call is allowed: they only post.
    mpv_set_wakeup_callback(
        m_mpv,
        [](void* data) {
            auto* notices = static_cast<Bridge*>(data);
            if (notices->eventPosted.exchange(true))
                return;
            foundation::RunLoop::main().post([weak = notices->player] {
                if (auto player = weak.lock())
                    player->drainEvents();
            });
        },
        m_bridge.get());
    mpv_render_context_set_update_callback(
        m_render,
        [](void* data) {
            auto* notices = static_cast<Bridge*>(data);
            if (notices->framePosted.exchange(true))
                return;
            foundation::RunLoop::main().post([weak = notices->player] {
                if (auto player = weak.lock())
                    player->takeFrameNotice();
            });
        },
        m_bridge.get());
    return true;
}

MpvPlayer::~MpvPlayer()
{
    setOpening(false);
    if (m_render) {
        mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
        mpv_render_context_free(m_render);
    }
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        mpv_terminate_destroy(m_mpv);
    }
}

void MpvPlayer::load(const std::string& url)
{
    m_state = State{};
    m_state.loading = true;
    m_state.paused = false;
    m_frameWaiting = false;
    mpv_set_property_string(m_mpv, "pause", "no");
    // Only web videos are played. mpv also opens local files, devices and its decoders' generated
    // sources by URL, and a server's answer must never make the app read those.
    auto parsed = net::URL::fromString(url);
    const char* loadFile[] = {"loadfile", url.c_str(), "replace", nullptr};
    const char* stopFile[] = {"stop", nullptr};
    bool fromTheWeb = parsed && parsed->isHttp();
    if (mpv_command(m_mpv, fromTheWeb ? loadFile : stopFile) < 0 || !fromTheWeb) {
        m_state.loading = false;
        m_state.failed = true;
    }
    m_frameArrived = false;
    m_awaitingPlayback = !m_state.failed;
    setOpening(!m_state.failed);
}

void MpvPlayer::stop()
{
    const char* command[] = {"stop", nullptr};
    mpv_command(m_mpv, command);
    m_state = State{};
    m_frameWaiting = false;
    m_awaitingPlayback = true;
    setOpening(false);
}

void MpvPlayer::setOpening(bool opening)
{
    if (opening == m_opening)
        return;
    m_opening = opening;
    m_openingCount->players += opening ? 1 : -1;
}

void MpvPlayer::updateOpening()
{
    // The control bar shows the length with the first picture, so opening ends with both.
    if (m_state.failed || m_state.ended || (m_frameArrived && m_state.duration > 0))
        setOpening(false);
}

void MpvPlayer::setPaused(bool paused)
{
    m_state.paused = paused;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::seek(double seconds)
{
    std::string target = std::to_string(seconds < 0 ? 0 : seconds);
    const char* command[] = {"seek", target.c_str(), "absolute", nullptr};
    mpv_command_async(m_mpv, 0, command);
    m_state.position = seconds;
    m_state.ended = false;
}

void MpvPlayer::drainEvents()
{
    m_bridge->eventPosted = false;
    bool changed = false;
    // Bounded: a burst of notices is taken in one go, the rest by the next post.
    for (int i = 0; i < 256; ++i) {
        mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        changed = true;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto* property = static_cast<mpv_event_property*>(event->data);
            handleProperty(property->name, property->format, property->data);
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            m_state.loading = false;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            m_awaitingPlayback = false;
            break;
        case MPV_EVENT_END_FILE: {
            auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                m_state.loading = false;
                m_state.failed = true;
            }
            break;
        }
        default:
            break;
        }
    }
    // At the end the clock shows the whole length, also where the last picture's time falls short
    // of it (the sound, or nothing, fills the rest).
    if (m_state.ended && m_state.duration > 0)
        m_state.position = m_state.duration;
    updateOpening();
    if (changed && m_onChange)
        m_onChange();
}

void MpvPlayer::handleProperty(const char* name, int format, void* data)
{
    if (format == MPV_FORMAT_NONE || !data) {
        if (std::strcmp(name, "duration") == 0)
            m_state.duration = 0;
        return;
    }
    if (format == MPV_FORMAT_DOUBLE) {
        double value = *static_cast<double*>(data);
        if (std::strcmp(name, "duration") == 0)
            m_state.duration = value;
        else if (std::strcmp(name, "time-pos") == 0)
            m_state.position = value;
    } else if (format == MPV_FORMAT_FLAG) {
        bool value = *static_cast<int*>(data) != 0;
        if (std::strcmp(name, "pause") == 0)
            m_state.paused = value;
        else if (std::strcmp(name, "paused-for-cache") == 0)
            m_state.loading = value;
        else if (std::strcmp(name, "eof-reached") == 0)
            m_state.ended = value;
    } else if (format == MPV_FORMAT_INT64) {
        auto value = static_cast<int>(std::min<std::int64_t>(*static_cast<std::int64_t*>(data), 1 << 20));
        if (std::strcmp(name, "dwidth") == 0)
            m_state.videoWidth = value;
        else if (std::strcmp(name, "dheight") == 0)
            m_state.videoHeight = value;
        refuseOversizedVideo();
    }
}

void MpvPlayer::refuseOversizedVideo()
{
    if (static_cast<std::int64_t>(m_state.videoWidth) * m_state.videoHeight <= kMaxFramePixels)
        return;
    const char* command[] = {"stop", nullptr};
    mpv_command_async(m_mpv, 0, command);
    m_state.videoWidth = m_state.videoHeight = 0;
    m_state.loading = false;
    m_state.failed = true;
}

void MpvPlayer::takeFrameNotice()
{
    m_bridge->framePosted = false;
    // Until a new file's playback starts, what mpv offers to draw is the previous file's last
    // picture again: the notices that came first tell whether it has started.
    if (m_awaitingPlayback)
        drainEvents();
    if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
        if (m_awaitingPlayback)
            return;
        m_frameWaiting = true;
        m_frameArrived = true;
        updateOpening();
        if (m_onFrame)
            m_onFrame();
    }
}

std::shared_ptr<ui::Image> MpvPlayer::renderFrame(int pixelWidth, int pixelHeight, double scale)
{
    if (pixelWidth <= 0 || pixelHeight <= 0 || m_state.failed)
        return nullptr;
    m_frameWaiting = false;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight));
    int size[2] = {pixelWidth, pixelHeight};
    std::size_t stride = static_cast<std::size_t>(pixelWidth) * 4;
    int block = 0;
    // Cairo's ARGB32 in memory order on a little-endian machine; the fourth byte is set below.
    char format[] = "bgr0";
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels.data()},
        // The main thread never waits for a frame's display time: it shows the frame now.
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_render, params) < 0)
        return nullptr;
    // mpv leaves the padding byte undefined; the picture is opaque.
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xff000000u;
    return std::make_shared<ui::Image>(pixelWidth, pixelHeight, scale, std::move(pixels));
}

} // namespace kit
