#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct png_struct_def;
struct png_info_def;

namespace ui {

// Reads a PNG from memory one row at a time (libpng's sequential reader), so that a picture far
// larger than what it is shown at never has to be held whole. Every row comes out as straight
// (not premultiplied) BGRA bytes in sRGB, whatever the file's colour type and depth.
//
// An interlaced picture stores its rows in seven passes, and only the last pass carries whole
// rows: every second row, from the second one on. A reader that keeps one row at a time gets
// those rows only, numbered 0, 1, ... among themselves (wholeRowCount() of them).
class PngRowReader {
public:
    // Hands one row of width() pixels, in order; the pixels may be changed in place.
    using RowSink = std::function<void(int row, std::uint32_t* pixels)>;

    // Reads the header; isValid() says whether the bytes begin a readable PNG.
    explicit PngRowReader(std::string_view bytes);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    bool isValid() const { return m_valid; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isInterlaced() const { return m_interlaced; }
    // How many rows readRows() hands on: all of them, or those of an interlaced picture's last
    // pass.
    int wholeRowCount() const { return m_interlaced ? m_height / 2 : m_height; }

    // Decodes the picture and hands every whole row to `sink`; false when the data is broken or
    // cut short (rows already handed on stay handed on). Once only.
    bool readRows(const RowSink& sink);

private:
    bool readHeader();
    void readPasses(const RowSink& sink);

    // What libpng has not read yet.
    std::string_view m_unread;
    png_struct_def* m_png = nullptr;
    png_info_def* m_info = nullptr;
    std::vector<std::uint32_t> m_row;
    bool m_valid = false;
    bool m_interlaced = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace ui
