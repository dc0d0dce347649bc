/*
 * Wraps one TurboJPEG decompressor handle, made in the constructor and destroyed in the
 * destructor, which reads a JPEG's header size and decodes it into a BGRA pixel buffer the object
 * keeps between calls.
 */
#include "bench/support/KeptJpegDecoder.h"

#include <turbojpeg.h>

#include <stdexcept>

namespace benchgoal {

KeptJpegDecoder::KeptJpegDecoder() : m_handle(tjInitDecompress())
{
    if (!m_handle) throw std::runtime_error("TurboJPEG made no decoder");
}

KeptJpegDecoder::~KeptJpegDecoder() { tjDestroy(m_handle); }

bool KeptJpegDecoder::readSize(std::string_view jpeg, int& width, int& height)
{
    int subsampling = 0, colorspace = 0;
    return tjDecompressHeader3(m_handle, reinterpret_cast<const unsigned char*>(jpeg.data()),
                               static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                               &colorspace) == 0;
}

bool KeptJpegDecoder::decode(std::string_view jpeg)
{
    if (!readSize(jpeg, m_width, m_height)) return false;
    // Four bytes a pixel: a 750 x 422 picture needs 750 * 422 * 4 = 1,266,000 bytes.
    std::size_t bytes = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4;
    // The buffer only grows, so a smaller picture after a larger one reuses it with no
    // reallocation.
    if (m_pixels.size() < bytes) m_pixels.resize(bytes);
    // A pitch of width * 4 packs the rows with no padding between them.
    return tjDecompress2(m_handle, reinterpret_cast<const unsigned char*>(jpeg.data()),
                         static_cast<unsigned long>(jpeg.size()), m_pixels.data(), m_width, m_width * 4, m_height,
                         TJPF_BGRA, 0) == 0;
}

} // namespace benchgoal
