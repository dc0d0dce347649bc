/*
 * Keeps a normal image and a highlighted image and redraws whenever either, or the highlight flag,
 * changes. The highlighted image is shown only while the view is highlighted and a highlighted
 * image has been set.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/Image.h"

namespace ui {

ImageView::ImageView() : ImageView(Rect{}) {}

ImageView::ImageView(const Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// Starts with a frame the size of the image at the origin, or an empty frame when there is no
// image.
ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(image ? Rect{{0, 0}, image->size()} : Rect{})
{
    m_image = std::move(image);
}

void ImageView::setImage(std::shared_ptr<Image> image)
{
    // Setting the same image pointer again does not trigger a redraw.
    if (image == m_image) return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

const std::shared_ptr<Image>& ImageView::currentImage() const
{
    return m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
}

Size ImageView::sizeThatFits(Size) const { return m_image ? m_image->size() : Size{}; }

} // namespace ui
