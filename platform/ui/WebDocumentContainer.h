#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <litehtml.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;

namespace ui {

class Image;

// What litehtml asks of the platform, answered with the app's own text layout (the labels'
// font and pango settings) and cairo: fonts and text measures, drawing on the cairo context
// passed as litehtml's device context, pictures by URL, links. The owner fetches the pictures
// the page names, gives their sizes before the layout and their pixels for drawing.
class WebDocumentContainer : public litehtml::document_container {
public:
    static constexpr int kDefaultFontSize = 16;

    struct Hooks {
        // A link the user followed, by its absolute URL.
        std::function<void(const std::string& url)> followLink;
    };

    // Thrown out of a layout that runs past its deadline (see setDeadline): litehtml has no other
    // way to stop one, and the document it leaves is only fit to be destroyed.
    struct LayoutTimeout {};

    explicit WebDocumentContainer(Hooks hooks);
    ~WebDocumentContainer();

    // The viewport in points (its width is the layout width).
    void setViewport(int width, int height);
    void setBaseURL(const std::string& url) { m_baseURL = url; }
    const std::string& baseURL() const { return m_baseURL; }
    // The size (points) a picture of the page has, from its header, before any pixel is decoded.
    void setImageSize(const std::string& url, Size size);
    // The pixels of a picture, drawn into the box its size gave it; null forgets them.
    void setImage(const std::string& url, std::shared_ptr<const ui::Image> image);
    // The pictures the page names, by absolute URL, each once, in the order the page names them.
    const std::vector<std::string>& imageURLs() const { return m_imageURLs; }
    // Every picture is forgotten (a new page).
    void clearImages()
    {
        m_pictures.clear();
        m_imageURLs.clear();
    }
    // Text is handed to the layout in pieces of at least this many bytes, so that a huge page
    // makes a bounded number of pieces (lines of such a page break between pieces only).
    void setMinimumPieceBytes(std::size_t bytes) { m_minimumPieceBytes = std::max<std::size_t>(1, bytes); }
    // A layout still running after this time stops with LayoutTimeout; none by default.
    void setDeadline(std::optional<std::chrono::steady_clock::time_point> deadline) { m_deadline = deadline; }
    // Throws LayoutTimeout past the deadline; the elements call it as they lay themselves out.
    void checkDeadline() const;
    // An absolute URL for a reference in the page.
    std::string resolve(const std::string& reference, const std::string& base = {}) const;

    // Breaks a text run into the pieces a line may break between: at blanks, after every CJK
    // character, and inside a run too long to be a word (an address, a number), so that no
    // line has to run past the width.
    static void splitWords(const std::string& text, const std::function<void(const std::string&)>& onWord,
                           const std::function<void(const std::string&)>& onSpace);
    static constexpr std::size_t kLongRun = 16;

    // ---- litehtml::document_container.
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override { return kDefaultFontSize; }
    const litehtml::tchar_t* get_default_font_name() const override { return ui::Font::kSystemFamily; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                    const std::function<void(const litehtml::tchar_t*)>& on_space) override;

    const std::string& caption() const { return m_caption; }

private:
    struct WebFont {
        ui::Font font;
        bool italic = false;
        bool underline = false;
        bool lineThrough = false;
        // Exact distance from a line's top to its baseline, as pango lays the font out.
        double baseline = 0;
        int ascent = 0;
        int descent = 0;
        std::unordered_map<std::string, int> widths;
    };

    struct Picture {
        Size size;
        std::shared_ptr<const ui::Image> image;
    };

    void applyClip(cairo_t* cr) const;
    const Picture* pictureFor(const std::string& url) const;
    void splitIntoPieces(const std::string& text, const std::function<void(const std::string&)>& onPiece) const;

    Hooks m_hooks;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    std::string m_baseURL;
    std::string m_caption;
    std::map<std::string, Picture> m_pictures;
    std::vector<std::string> m_imageURLs;
    std::size_t m_minimumPieceBytes = 1;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::vector<litehtml::position> m_clips;
};

} // namespace ui
