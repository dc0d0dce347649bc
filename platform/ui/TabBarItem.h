#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Font.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;

// Text attributes of a title in one state (unset parts fall back to the defaults).
struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
};

// The tab of a screen in a tab bar: title and normal and selected images. Title colours come
// from the item or, when it sets none, from the process-wide appearance of all tab items.
class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
        : m_title(std::move(title)), m_image(std::move(image)), m_selectedImage(std::move(selectedImage))
    {
    }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(std::shared_ptr<Image> image);

    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    // The item's own attributes for the state, else the appearance's, else the defaults.
    TextAttributes titleTextAttributes(ControlState state) const;

    // Attributes that apply to every tab item of the process.
    static void setAppearanceTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    static TextAttributes appearanceTitleTextAttributes(ControlState state);

    // Called when anything shown changes (the tab bar re-lays out its buttons).
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void changed();

    std::string m_title;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_selectedImage;
    TextAttributes m_normal;
    TextAttributes m_selected;
    std::function<void()> m_onChange;
};

} // namespace ui
