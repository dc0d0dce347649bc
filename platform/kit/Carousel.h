#pragma once

#include "platform/kit/CarouselLayout.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <vector>

namespace foundation {
class Timer;
}

namespace ui {
class GestureRecognizer;
class PanGestureRecognizer;
class TapGestureRecognizer;
}

namespace kit {

class Carousel;

// Gives the carousel its items. Held weakly.
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel& carousel) = 0;
    // The view of item `index`. `reusing` is a view of an item the carousel no longer shows
    // (fill it and return it), or null (make a new one).
    virtual std::shared_ptr<ui::View> carouselViewForItem(Carousel& carousel, int index,
                                                          std::shared_ptr<ui::View> reusing) = 0;
};

// Hears what happens in the carousel. Held weakly.
class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    // The item in front changed: by a drag, a scroll (each item passed on the way) or a reload.
    virtual void carouselCurrentItemIndexDidChange(Carousel& /*carousel*/) {}
    virtual void carouselDidSelectItem(Carousel& /*carousel*/, int /*index*/) {}
};

// A ring of item views, one in front at a time, that wraps round: after the last item comes
// the first. A horizontal drag turns it (with paging, by one item per drag), a tap on an item
// selects it, and scrollToItem() turns it to an item by the shorter way round, animated by the
// run-loop clock. It never turns by itself. Item views keep their own frame and transform: the
// carousel places a holder view around each, so a transform the app gives an item view stays.
// Only the items near the front are loaded; views of items that move out of reach are offered
// back to the data source for reuse.
class Carousel : public ui::View {
public:
    static constexpr double kScrollDuration = 0.4;
    static constexpr double kSettleDuration = 0.3;
    // Items further than this from the front are not loaded.
    static constexpr double kVisibleReach = 2.0;
    // A drag that moves a fifth of an item, or is flicked faster than this, turns one item.
    static constexpr double kPageDragFraction = 0.2;
    static constexpr double kPageFlickVelocity = 300;

    Carousel();
    explicit Carousel(const ui::Rect& frame);
    ~Carousel() override;

    void setDataSource(std::weak_ptr<CarouselDataSource> dataSource);
    void setDelegate(std::weak_ptr<CarouselDelegate> delegate);
    CarouselType type() const { return m_type; }
    void setType(CarouselType type);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }

    // Drops every item view and asks the data source again.
    void reloadData();
    int numberOfItems();
    // The item in front, or -1 when there are none.
    int currentItemIndex();
    // Turns to `index` (clamped to the items) at once.
    void setCurrentItemIndex(int index);
    // Turns to `index` the shorter way round; at the current item nothing moves.
    void scrollToItem(int index, bool animated);
    std::shared_ptr<ui::View> currentItemView();
    // The loaded view of an item, or null.
    std::shared_ptr<ui::View> itemViewAtIndex(int index);
    // Position in items (fractional while turning), always in [0, number of items).
    double scrollOffset() const;
    bool isDragging() const { return m_dragging; }
    bool isScrolling() const { return m_animation != nullptr; }
    bool isMovingByItself() const override { return isScrolling(); }

    void layoutSubviews() override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

private:
    struct Slot {
        std::shared_ptr<ui::View> holder;
        std::shared_ptr<ui::View> view;
    };
    struct Animation;

    void setUp();
    void reloadIfNeeded();
    int wrap(long index) const;
    // The signed distance in items from the current position to `index`, the shorter way round.
    double distanceTo(int index) const;
    double itemWidth() const;
    void setScrollOffset(double offset);
    void updateItems();
    void loadItem(int index);
    void unloadItem(int index);
    void placeItems();
    void reportIndexIfChanged();

    void handlePan(ui::PanGestureRecognizer& pan);
    void handleTap(ui::TapGestureRecognizer& tap);
    void settleAfterDrag(double velocity);
    void animateTo(double offset, double duration);
    void stepAnimation();
    void stopAnimation();

    std::weak_ptr<CarouselDataSource> m_dataSource;
    std::weak_ptr<CarouselDelegate> m_delegate;
    CarouselType m_type = CarouselType::Rotary;
    bool m_pagingEnabled = true;
    bool m_needsReload = true;
    bool m_reloading = false;
    int m_count = 0;
    double m_offset = 0;
    int m_reportedIndex = -1;
    std::map<int, Slot> m_items;
    std::vector<std::shared_ptr<ui::View>> m_reusable;
    std::shared_ptr<ui::PanGestureRecognizer> m_pan;
    std::shared_ptr<ui::TapGestureRecognizer> m_tap;
    bool m_dragging = false;
    double m_dragStartOffset = 0;
    // Where the drag has taken the carousel, not wrapped round (so a long drag keeps its direction).
    double m_dragOffset = 0;
    std::unique_ptr<Animation> m_animation;
    std::shared_ptr<foundation::Timer> m_timer;
};

} // namespace kit
