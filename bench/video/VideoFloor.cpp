/*
 * Measures the cheapest decode of a clip: the constructor opens the file and sets up a one-thread
 * decoder and a scaler to BGRA at the shown size. Each run rewinds, decodes every packet of the
 * video stream, scales each frame into the kept picture buffer and derives the playing time from
 * the frame count. close frees what open made, both after a failed constructor and in the
 * destructor.
 */
#include "bench/video/VideoFloor.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>

namespace benchgoal {

VideoFloor::VideoFloor(const std::string& path, int width, int height)
    : m_width(width), m_height(height), m_picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
    // A throw out of the constructor skips the destructor, so whatever open set up before failing
    // is freed here before the rethrow.
    try {
        open(path);
    } catch (...) {
        close();
        throw;
    }
}

VideoFloor::~VideoFloor() { close(); }

void VideoFloor::close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

void VideoFloor::open(const std::string& path)
{
    if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m_format, nullptr) < 0)
        throw std::runtime_error("cannot read " + path);
    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder) throw std::runtime_error("no video in " + path);
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec || avcodec_parameters_to_context(m_codec, m_format->streams[m_stream]->codecpar) < 0)
        throw std::runtime_error("cannot set up the decoder");
    // One thread: the least CPU in all, which is what the floor counts.
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec, decoder, nullptr) < 0) throw std::runtime_error("cannot open the decoder");
    m_scaler = sws_getContext(m_codec->width, m_codec->height, m_codec->pix_fmt, m_width, m_height, AV_PIX_FMT_BGRA,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_scaler || !m_frame || !m_packet) throw std::runtime_error("cannot set up the scaler");
}

int VideoFloor::drainFrames()
{
    int frames = 0;
    // Packed BGRA has a single plane, four bytes a pixel per row.
    std::uint8_t* planes[4] = {m_picture.data(), nullptr, nullptr, nullptr};
    int strides[4] = {m_width * 4, 0, 0, 0};
    // One packet may yield no frames or several; receive stops returning 0 once the decoder needs
    // more input or is drained.
    while (avcodec_receive_frame(m_codec, m_frame) == 0) {
        sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, m_frame->height, planes, strides);
        ++frames;
    }
    return frames;
}

int VideoFloor::run()
{
    // Rewinding and flushing make every run decode the whole clip from its start, with no frames
    // held over from the run before.
    if (av_seek_frame(m_format, m_stream, 0, AVSEEK_FLAG_BACKWARD) < 0) throw std::runtime_error("cannot rewind");
    avcodec_flush_buffers(m_codec);
    int frames = 0;
    while (av_read_frame(m_format, m_packet) >= 0) {
        if (m_packet->stream_index == m_stream && avcodec_send_packet(m_codec, m_packet) == 0) frames += drainFrames();
        av_packet_unref(m_packet);
    }
    // A null packet starts the drain, so frames the decoder still holds are scaled and counted as
    // well.
    avcodec_send_packet(m_codec, nullptr);
    frames += drainFrames();
    double rate = av_q2d(m_format->streams[m_stream]->avg_frame_rate);
    // For example, 240 frames at 24 fps give 10 s; a stream with no average rate gives 0.
    m_seconds = rate > 0 ? frames / rate : 0;
    return frames;
}

} // namespace benchgoal
