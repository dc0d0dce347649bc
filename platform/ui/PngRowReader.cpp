#include "platform/ui/PngRowReader.h"

#include <csetjmp>
#include <png.h>

namespace ui {

namespace {

constexpr int kLastPass = 6;

// libpng reports a broken file by calling this, which must not return: it jumps back to the
// setjmp of the call that was reading, quietly (the default prints to stderr).
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void onWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep into, png_size_t length)
{
    auto* source = static_cast<std::string_view*>(png_get_io_ptr(png));
    if (source->size() < length) png_error(png, "the picture is cut short");
    source->copy(reinterpret_cast<char*>(into), length);
    source->remove_prefix(length);
}

} // namespace

PngRowReader::PngRowReader(std::string_view bytes) : m_unread(bytes)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!m_png) return;
    m_info = png_create_info_struct(m_png);
    if (!m_info) return;
    m_valid = readHeader();
}

PngRowReader::~PngRowReader()
{
    if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
}

bool PngRowReader::readHeader()
{
    if (setjmp(png_jmpbuf(m_png))) return false;
    png_set_read_fn(m_png, &m_unread, readFromMemory);
    png_read_info(m_png, m_info);
    m_width = static_cast<int>(png_get_image_width(m_png, m_info));
    m_height = static_cast<int>(png_get_image_height(m_png, m_info));
    m_interlaced = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
    // Whatever the colour type and depth, 8-bit B, G, R, A in sRGB, as the whole-picture reader
    // gives them.
    png_set_expand(m_png);
    png_set_scale_16(m_png);
    png_set_gray_to_rgb(m_png);
    png_set_bgr(m_png);
    png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode(m_png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_read_update_info(m_png, m_info);
    return m_width > 0 && m_height > 0 && png_get_rowbytes(m_png, m_info) == static_cast<png_size_t>(m_width) * 4;
}

bool PngRowReader::readRows(const RowSink& sink)
{
    if (!m_valid) return false;
    // Made before the jump point, so that a jump back never skips its construction.
    m_row.assign(static_cast<std::size_t>(m_width), 0);
    if (setjmp(png_jmpbuf(m_png))) return false;
    readPasses(sink);
    m_valid = false;
    return true;
}

void PngRowReader::readPasses(const RowSink& sink)
{
    auto* row = reinterpret_cast<png_bytep>(m_row.data());
    if (!m_interlaced) {
        for (int y = 0; y < m_height; ++y) {
            png_read_row(m_png, row, nullptr);
            sink(y, m_row.data());
        }
        return;
    }
    // Without libpng's interlace handling each pass comes as a small picture of its own; the
    // earlier passes are read only to get past them.
    auto width = static_cast<png_uint_32>(m_width), height = static_cast<png_uint_32>(m_height);
    for (int pass = 0; pass <= kLastPass; ++pass) {
        if (PNG_PASS_COLS(width, pass) == 0) continue;
        auto rows = static_cast<int>(PNG_PASS_ROWS(height, pass));
        for (int y = 0; y < rows; ++y) {
            png_read_row(m_png, row, nullptr);
            if (pass == kLastPass) sink(y, m_row.data());
        }
    }
}

} // namespace ui
