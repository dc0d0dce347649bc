#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transition.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

// The drawing properties of a view (or of a free-standing sublayer): corners, border,
// shadow, clipping, rasterisation, background and sublayers. A view's layer takes its
// geometry from the view; a sublayer has a frame of its own in its superlayer's space.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    // An added transition and the clock time it was added at.
    struct RunningTransition {
        Transition transition;
        std::string key;
        double startTime = 0;
    };

    Layer() = default;
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The view this layer belongs to, or null for a free-standing layer.
    View* ownerView() const { return m_owner; }

    // Frame of a free-standing sublayer; a view's layer reports the view's frame.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const;

    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& color);

    Color shadowColor() const { return m_shadowColor; }
    void setShadowColor(const Color& color);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size offset);
    // A rectangle in the layer's space that outlines the shadow instead of the layer's shape.
    const std::optional<Rect>& shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<Rect> path);

    // For a view's layer this is the view's clipsToBounds.
    bool masksToBounds() const;
    void setMasksToBounds(bool masks);
    bool shouldRasterize() const { return m_shouldRasterize; }
    void setShouldRasterize(bool rasterize);
    double rasterizationScale() const { return m_rasterizationScale; }
    void setRasterizationScale(double scale);

    // Opacity and hiding of free-standing sublayers (a view's layer follows the view).
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Sublayers draw above the layer's own background and below the owner view's content
    // and subviews, in order.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return m_sublayers; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();
    Layer* superlayer() const { return m_superlayer; }

    // Records a transition for the painter; an empty key adds without replacing.
    void addAnimation(const Transition& transition, const std::string& key = {});
    void removeAllAnimations();
    // Transitions still running at the run-loop clock's current time (finished ones are dropped).
    std::vector<RunningTransition> runningTransitions() const;

protected:
    void changed();

private:
    friend class View;

    View* m_owner = nullptr;
    Layer* m_superlayer = nullptr;
    Rect m_frame;
    Color m_backgroundColor = Color::clear();
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    Color m_shadowColor = Color::black();
    double m_shadowOpacity = 0;
    double m_shadowRadius = 3;
    Size m_shadowOffset{0, -3};
    std::optional<Rect> m_shadowPath;
    bool m_masksToBounds = false;
    bool m_shouldRasterize = false;
    double m_rasterizationScale = 1.0;
    double m_opacity = 1.0;
    bool m_hidden = false;
    std::vector<std::shared_ptr<Layer>> m_sublayers;
    mutable std::vector<RunningTransition> m_transitions;
};

} // namespace ui
