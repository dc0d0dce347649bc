#pragma once

#include "platform/ui/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;
class ImageView;
class Label;

enum class ButtonType { Custom, System };

// A control showing per-state content: image, background image, title and title colour.
// Content for a state falls back to the normal state's. The title and image sit centred side
// by side in subviews; the background image fills the bounds (the painter draws it).
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    Button(ButtonType type, const Rect& frame);

    static std::shared_ptr<Button> make(ButtonType type = ButtonType::Custom, const Rect& frame = {})
    {
        return std::make_shared<Button>(type, frame);
    }

    ButtonType buttonType() const { return m_type; }

    void setImage(std::shared_ptr<Image> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);
    void setTitle(std::optional<std::string> title, unsigned state);
    void setTitleColor(std::optional<Color> color, unsigned state);

    std::shared_ptr<Image> imageForState(unsigned state) const;
    std::shared_ptr<Image> backgroundImageForState(unsigned state) const;
    std::optional<std::string> titleForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;

    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }
    std::string currentTitle() const { return titleForState(state()).value_or(std::string{}); }
    Color currentTitleColor() const { return titleColorForState(state()); }

    Label& titleLabel();
    ImageView& imageView();

    void layoutSubviews() override;
    void tintColorDidChange() override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateDidChange() override;

private:
    template <class T> static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refreshContent();

    ButtonType m_type;
    std::map<unsigned, std::shared_ptr<Image>> m_images;
    std::map<unsigned, std::shared_ptr<Image>> m_backgrounds;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
};

} // namespace ui
