#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

class Image;

// Shows an image, by default stretched over its bounds. Setting no image clears it. Image
// views take no touches unless switched on.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return m_image; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The image shown now.
    const std::shared_ptr<Image>& currentImage() const;

    Size sizeThatFits(Size size) const override;

private:
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_highlightedImage;
    bool m_highlighted = false;
};

} // namespace ui
