#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class Image;

// Makes a smaller image of a picture that arrives one row at a time, so that only the result and
// one row's sums are ever held. Each target pixel is the average of the source pixels that fall
// into it (a box filter over premultiplied ARGB32). A target taller than the source repeats the
// nearest row above.
class ImageRowShrinker {
public:
    // Rows of `sourceWidth` pixels, `sourceHeight` of them, into `width` x `height` pixels, with
    // 1 <= width <= sourceWidth and height >= 1.
    ImageRowShrinker(int sourceWidth, int sourceHeight, int width, int height);

    // The next source row, in order from row 0.
    void addRow(const std::uint32_t* pixels);
    // The image at scale 1 once every source row came; nullptr before that.
    std::shared_ptr<Image> finish();

private:
    int targetRow(int sourceRow) const;
    void flushRow();
    void repeatLastRowUpTo(int end);

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    std::vector<int> m_targetColumn;      // for each source column
    std::vector<std::uint32_t> m_columnCount; // source columns in each target column
    std::vector<std::uint64_t> m_sums;    // four channels of each target pixel of the current row
    std::vector<std::uint32_t> m_pixels;
    int m_sourceRow = 0;
    int m_currentRow = 0;     // the target row the sums belong to
    int m_rowsSummed = 0;     // source rows in the sums
    int m_rowsWritten = 0;    // target rows done
};

} // namespace ui
