#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace benchgoal {

// The least a playing video costs: every frame of a clip decoded with libavcodec alone (one
// thread) and scaled with libswscale to the size it is shown at, into one picture buffer it keeps.
// No sound, no player, no painting.
class VideoFloor {
public:
    // Opens the clip's file; `width` x `height` pixels is the size the frames are shown at.
    VideoFloor(const std::string& path, int width, int height);
    ~VideoFloor();
    VideoFloor(const VideoFloor&) = delete;
    VideoFloor& operator=(const VideoFloor&) = delete;

    // Decodes and scales the whole clip once, from its start; the number of frames (throws when
    // the file cannot be read).
    int run();

    // The length of the clip the last run decoded, in seconds of playing time.
    double seconds() const { return m_seconds; }

private:
    void open(const std::string& path);
    void close();
    int drainFrames();

    int m_width;
    int m_height;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_stream = -1;
    double m_seconds = 0;
    std::vector<std::uint8_t> m_picture;
};

} // namespace benchgoal
