#pragma once

#include <string_view>
#include <vector>

namespace benchgoal {

// TurboJPEG's own decode into 32-bit pixels (cairo's byte order) in a buffer it keeps: it grows
// to the largest picture once and is reused, so a round pays for the decode alone.
class KeptJpegDecoder {
public:
    KeptJpegDecoder();
    ~KeptJpegDecoder();
    KeptJpegDecoder(const KeptJpegDecoder&) = delete;
    KeptJpegDecoder& operator=(const KeptJpegDecoder&) = delete;

    // False when the bytes are no JPEG.
    bool decode(std::string_view jpeg);
    // The size in the bytes' header, without decoding; false when there is none.
    bool readSize(std::string_view jpeg, int& width, int& height);

    unsigned char* pixels() { return m_pixels.data(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void* m_handle;
    std::vector<unsigned char> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

} // namespace benchgoal
