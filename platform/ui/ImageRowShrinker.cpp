/*
 * Shrinks a picture that arrives one row at a time. Each target pixel becomes the rounded average
 * of the premultiplied ARGB channels of the source pixels that map to it. The constructor
 * precomputes which target column each source column feeds, and how many source columns each
 * target column gets. addRow adds each source row into per-channel sums for the current target
 * row. flushRow turns those sums into pixels whenever the target row changes, and finish writes
 * the last row. When the target is taller than the source, some target rows receive no source row;
 * repeatLastRowUpTo copies the row above into them.
 */
#include "platform/ui/ImageRowShrinker.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <iterator>

namespace ui {

ImageRowShrinker::ImageRowShrinker(int sourceWidth, int sourceHeight, int width, int height)
    : m_sourceWidth(std::max(sourceWidth, 1)), m_sourceHeight(std::max(sourceHeight, 1)),
      m_width(std::clamp(width, 1, m_sourceWidth)), m_height(std::max(height, 1)),
      m_targetColumn(static_cast<std::size_t>(m_sourceWidth)), m_columnCount(static_cast<std::size_t>(m_width)),
      m_sums(static_cast<std::size_t>(m_width) * 4),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height))
{
    for (int x = 0; x < m_sourceWidth; ++x) {
        // Floor mapping, for example 5 source columns into 2: columns 0 to 2 go to 0, columns 3
        // and 4 go to 1. Because width never exceeds sourceWidth, every target column gets at
        // least one source column, so no count is zero.
        auto column = static_cast<int>(std::int64_t{x} * m_width / m_sourceWidth);
        m_targetColumn[static_cast<std::size_t>(x)] = column;
        ++m_columnCount[static_cast<std::size_t>(column)];
    }
}

int ImageRowShrinker::targetRow(int sourceRow) const
{
    return static_cast<int>(std::int64_t{sourceRow} * m_height / m_sourceHeight);
}

void ImageRowShrinker::addRow(const std::uint32_t* pixels)
{
    // Rows past the last source row are ignored.
    if (m_sourceRow >= m_sourceHeight) return;
    int target = targetRow(m_sourceRow++);
    // Flushing happens only when the target row changes, so all consecutive source rows for one
    // target row are summed together.
    if (m_rowsSummed > 0 && target != m_currentRow) flushRow();
    m_currentRow = target;
    for (int x = 0; x < m_sourceWidth; ++x) {
        std::uint32_t pixel = pixels[x];
        std::uint64_t* sum = &m_sums[static_cast<std::size_t>(m_targetColumn[static_cast<std::size_t>(x)]) * 4];
        sum[0] += pixel >> 24;
        sum[1] += (pixel >> 16) & 0xff;
        sum[2] += (pixel >> 8) & 0xff;
        sum[3] += pixel & 0xff;
    }
    ++m_rowsSummed;
}

void ImageRowShrinker::flushRow()
{
    repeatLastRowUpTo(m_currentRow);
    std::uint32_t* out = &m_pixels[static_cast<std::size_t>(m_currentRow) * static_cast<std::size_t>(m_width)];
    for (int x = 0; x < m_width; ++x) {
        // The divisor is the number of source pixels summed into this target pixel. Adding count /
        // 2 before dividing rounds to the nearest value.
        std::uint64_t count = std::uint64_t{m_columnCount[static_cast<std::size_t>(x)]} * static_cast<std::uint64_t>(m_rowsSummed);
        const std::uint64_t* sum = &m_sums[static_cast<std::size_t>(x) * 4];
        auto average = [count](std::uint64_t total) { return static_cast<std::uint32_t>((total + count / 2) / count); };
        out[x] = average(sum[0]) << 24 | average(sum[1]) << 16 | average(sum[2]) << 8 | average(sum[3]);
    }
    std::fill(m_sums.begin(), m_sums.end(), 0);
    m_rowsSummed = 0;
    m_rowsWritten = m_currentRow + 1;
}

void ImageRowShrinker::repeatLastRowUpTo(int end)
{
    // Source row 0 always maps to target row 0, so that row is written first, and there is always
    // a row to repeat.
    if (m_rowsWritten == 0) return;
    auto width = static_cast<std::ptrdiff_t>(m_width);
    auto last = m_pixels.begin() + (m_rowsWritten - 1) * width;
    // With 2 source rows and height 5, source rows map to targets 0 and 2. Finish copies row 0
    // into row 1, then row 2 into rows 3 and 4.
    for (; m_rowsWritten < end; ++m_rowsWritten) std::copy(last, last + width, m_pixels.begin() + m_rowsWritten * width);
}

std::shared_ptr<Image> ImageRowShrinker::finish()
{
    // Returns nullptr until addRow has received all sourceHeight rows.
    if (m_sourceRow < m_sourceHeight) return nullptr;
    if (m_rowsSummed > 0) flushRow();
    repeatLastRowUpTo(m_height);
    return std::make_shared<Image>(m_width, m_height, 1.0, std::move(m_pixels));
}

} // namespace ui
