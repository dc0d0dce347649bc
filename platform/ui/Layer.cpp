/*
 * Holds a layer's drawing properties and its tree of sublayers. Every change is reported through
 * changed(), which asks the nearest view owning this layer or one of its superlayers to redisplay.
 * A layer that belongs to a view forwards frame, clipping, opacity and hiding to that view. It
 * reads those values back from the view too, so the two never disagree. Transitions are recorded
 * with their start time on the main run loop's clock and pruned whenever they are read.
 */
#include "platform/ui/Layer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

void Layer::changed()
{
    if (m_owner) {
        m_owner->setNeedsDisplay();
        return;
    }
    // A free-standing sublayer walks up its superlayers to the first one owned by a view. If the
    // tree has no owner, nothing is marked.
    for (Layer* l = m_superlayer; l; l = l->m_superlayer) {
        if (l->m_owner) {
            l->m_owner->setNeedsDisplay();
            return;
        }
    }
}

Rect Layer::frame() const { return m_owner ? m_owner->frame() : m_frame; }

void Layer::setFrame(const Rect& frame)
{
    if (m_owner) {
        m_owner->setFrame(frame);
        return;
    }
    m_frame = frame;
    changed();
}

Rect Layer::bounds() const
{
    if (m_owner) return m_owner->bounds();
    // A free-standing layer's bounds are its frame's size, placed at the origin.
    return {0, 0, m_frame.width(), m_frame.height()};
}

void Layer::setBackgroundColor(const Color& color)
{
    m_backgroundColor = color;
    changed();
}

void Layer::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    changed();
}

void Layer::setBorderWidth(double width)
{
    m_borderWidth = width;
    changed();
}

void Layer::setBorderColor(const Color& color)
{
    m_borderColor = color;
    changed();
}

void Layer::setShadowColor(const Color& color)
{
    m_shadowColor = color;
    changed();
}

void Layer::setShadowOpacity(double opacity)
{
    m_shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    changed();
}

void Layer::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    changed();
}

void Layer::setShadowOffset(Size offset)
{
    m_shadowOffset = offset;
    changed();
}

void Layer::setShadowPath(std::optional<Rect> path)
{
    m_shadowPath = path;
    changed();
}

bool Layer::masksToBounds() const { return m_owner ? m_owner->clipsToBounds() : m_masksToBounds; }

void Layer::setMasksToBounds(bool masks)
{
    if (m_owner) {
        m_owner->setClipsToBounds(masks);
        return;
    }
    m_masksToBounds = masks;
    changed();
}

void Layer::setShouldRasterize(bool rasterize)
{
    m_shouldRasterize = rasterize;
    changed();
}

void Layer::setRasterizationScale(double scale)
{
    m_rasterizationScale = scale;
    changed();
}

void Layer::setOpacity(double opacity)
{
    if (m_owner) {
        m_owner->setAlpha(opacity);
        return;
    }
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    changed();
}

void Layer::setHidden(bool hidden)
{
    if (m_owner) {
        m_owner->setHidden(hidden);
        return;
    }
    m_hidden = hidden;
    changed();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, m_sublayers.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index)
{
    if (!layer || layer.get() == this) return;
    // The caller's reference may point into the old parent's sublayer list. This copy keeps the
    // layer alive while removeFromSuperlayer erases it from there.
    std::shared_ptr<Layer> keep = layer;
    layer->removeFromSuperlayer();
    layer->m_superlayer = this;
    // An index past the end appends.
    m_sublayers.insert(m_sublayers.begin() + static_cast<long>(std::min(index, m_sublayers.size())), layer);
    changed();
}

void Layer::removeFromSuperlayer()
{
    Layer* parent = m_superlayer;
    if (!parent) return;
    // Erasing the entry from the parent may drop the last strong reference to this layer. This
    // copy keeps it alive until the method returns.
    auto keep = shared_from_this();
    m_superlayer = nullptr;
    std::erase_if(parent->m_sublayers, [&](auto& l) { return l.get() == this; });
    // The parent is notified, because this layer no longer has a superlayer to report through.
    parent->changed();
}

void Layer::addAnimation(const Transition& transition, const std::string& key)
{
    // A non-empty key replaces any earlier transition with the same key.
    if (!key.empty()) std::erase_if(m_transitions, [&](auto& t) { return t.key == key; });
    m_transitions.push_back({transition, key, foundation::RunLoop::main().now()});
    changed();
}

void Layer::removeAllAnimations()
{
    m_transitions.clear();
    changed();
}

std::vector<Layer::RunningTransition> Layer::runningTransitions() const
{
    double now = foundation::RunLoop::main().now();
    // A transition is dropped once the clock reaches its start plus its duration. A zero-length
    // one goes at the first query.
    std::erase_if(m_transitions, [&](auto& t) { return now >= t.startTime + t.transition.duration; });
    return m_transitions;
}

} // namespace ui
