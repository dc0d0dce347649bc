/*
 * Shows a data source's items on a ring that turns by a fractional offset, m_offset, kept between
 * 0 and the count; an item is in front when the offset rounds to its index. setDataSource only
 * marks a reload, which runs on the next layout or query. updateItems loads views for the items
 * within reach of the front and puts the rest in a pool for reuse; placeItems asks CarouselLayout
 * where each goes from its signed distance round the ring. Dragging moves the offset directly;
 * release, taps and scrollToItem start a timer-driven animation, and the delegate hears of each
 * change of front item.
 */
#include "platform/kit/Carousel.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;
// Without paging, a release keeps turning for this long at the finger's speed before it settles.
constexpr double kCoastTime = 0.3;

// Cubic ease-out: halfway through the time, t = 0.5, it has covered 0.875 of the way.
double easeOut(double t) { return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 3); }

} // namespace

// Offsets here are unwrapped: `to` may lie outside the count, and setScrollOffset wraps each step.
struct Carousel::Animation {
    double from = 0;
    double to = 0;
    double start = 0;
    double duration = 0;
};

Carousel::Carousel() : Carousel(ui::Rect{}) {}

Carousel::Carousel(const ui::Rect& frame) : ui::View(frame) { setUp(); }

Carousel::~Carousel() { stopAnimation(); }

void Carousel::setUp()
{
    setOpaque(false);
    // The actions check that the recognizer still belongs to this carousel: a touch in
    // progress may hold a recognizer a little longer than its view lives.
    m_pan = std::make_shared<ui::PanGestureRecognizer>();
    m_pan->addAction([this](ui::GestureRecognizer& r) {
        if (r.view() == this) handlePan(static_cast<ui::PanGestureRecognizer&>(r));
    });
    m_tap = std::make_shared<ui::TapGestureRecognizer>();
    m_tap->addAction([this](ui::GestureRecognizer& r) {
        if (r.view() == this) handleTap(static_cast<ui::TapGestureRecognizer&>(r));
    });
    // A drag that starts on a control in an item still turns the carousel.
    m_pan->setYieldsToControls(false);
    addGestureRecognizer(m_pan);
    addGestureRecognizer(m_tap);
}

void Carousel::setDataSource(std::weak_ptr<CarouselDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    setNeedsLayout();
}

void Carousel::setDelegate(std::weak_ptr<CarouselDelegate> delegate) { m_delegate = std::move(delegate); }

void Carousel::setType(CarouselType type)
{
    m_type = type;
    placeItems();
}

// ---- Items

void Carousel::reloadIfNeeded()
{
    // m_reloading stops a data source that asks for numberOfItems or the current index during
    // reloadData from starting a second reload inside the first.
    if (m_needsReload && !m_reloading) reloadData();
}

void Carousel::reloadData()
{
    m_reloading = true;
    m_needsReload = false;
    stopAnimation();
    while (!m_items.empty()) unloadItem(m_items.begin()->first);
    auto dataSource = m_dataSource.lock();
    m_count = dataSource ? std::max(0, dataSource->numberOfItemsInCarousel(*this)) : 0;
    // The item in front stays in front when it still exists; else the last item comes forward.
    double index = m_count > 0 ? std::min<double>(std::lround(m_offset), m_count - 1) : 0;
    m_offset = std::max(0.0, index);
    updateItems();
    m_reloading = false;
    // Reported only after the reload, because m_reloading silences reports during updateItems.
    reportIndexIfChanged();
}

int Carousel::numberOfItems()
{
    reloadIfNeeded();
    return m_count;
}

int Carousel::wrap(long index) const
{
    if (m_count <= 0) return -1;
    // With 5 items, -1 gives 4 and 7 gives 2; -1 means there are no items.
    return static_cast<int>(((index % m_count) + m_count) % m_count);
}

double Carousel::distanceTo(int index) const
{
    if (m_count <= 0) return 0;
    // std::remainder gives the shortest signed way round: with 5 items, item 0 at offset 4 is +1
    // ahead, not -4.
    return std::remainder(index - m_offset, static_cast<double>(m_count));
}

double Carousel::scrollOffset() const { return m_offset; }

int Carousel::currentItemIndex()
{
    reloadIfNeeded();
    // Offset 4.6 with 5 items rounds to 5 and wraps to item 0.
    return wrap(std::lround(m_offset));
}

std::shared_ptr<ui::View> Carousel::itemViewAtIndex(int index)
{
    reloadIfNeeded();
    auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second.view;
}

std::shared_ptr<ui::View> Carousel::currentItemView()
{
    int index = currentItemIndex();
    return index < 0 ? nullptr : itemViewAtIndex(index);
}

void Carousel::setScrollOffset(double offset)
{
    if (m_count <= 0) {
        m_offset = 0;
        return;
    }
    double n = m_count;
    // The inner fmod keeps the sign of a negative offset, so n is added before the second fmod:
    // -0.5 with 5 items becomes 4.5.
    m_offset = std::fmod(std::fmod(offset, n) + n, n);
    // fmod can land exactly on n for values just below a multiple of n.
    if (m_offset >= n) m_offset = 0;
}

void Carousel::updateItems()
{
    // The items within reach of the front, each at its nearest place round the ring.
    std::map<int, double> wanted;
    if (m_count > 0) {
        long first = static_cast<long>(std::floor(m_offset - kVisibleReach - 0.5));
        long last = static_cast<long>(std::ceil(m_offset + kVisibleReach + 0.5));
        for (long k = first; k <= last; ++k) {
            double distance = double(k) - m_offset;
            if (std::abs(distance) > kVisibleReach + 0.5) continue;
            int index = wrap(k);
            auto it = wanted.find(index);
            // k counts unwrapped positions, so with few items several k wrap to one index; the
            // nearest of them decides that item's place.
            if (it == wanted.end() || std::abs(distance) < std::abs(it->second)) wanted[index] = distance;
        }
    }
    std::vector<int> gone;
    for (auto& [index, slot] : m_items) {
        if (!wanted.count(index)) gone.push_back(index);
    }
    // Unloading first fills the pool, so the loads that follow can reuse those views.
    for (int index : gone) unloadItem(index);
    for (auto& [index, distance] : wanted) {
        if (!m_items.count(index)) loadItem(index);
    }
    placeItems();
}

void Carousel::loadItem(int index)
{
    auto dataSource = m_dataSource.lock();
    if (!dataSource) return;
    std::shared_ptr<ui::View> reusing;
    if (!m_reusable.empty()) {
        reusing = m_reusable.back();
        m_reusable.pop_back();
    }
    auto view = dataSource->carouselViewForItem(*this, index, reusing);
    // A data source that gives no view still gets an empty, carousel-sized view, so every slot has
    // one.
    if (!view) view = std::make_shared<ui::View>(bounds());
    // The holder takes the scale, position and alpha from placeItems, so the data source's view
    // only ever has its centre moved.
    Slot slot{std::make_shared<ui::View>(), view};
    slot.holder->setOpaque(false);
    slot.holder->addSubview(view);
    addSubview(slot.holder);
    m_items[index] = std::move(slot);
}

void Carousel::unloadItem(int index)
{
    auto it = m_items.find(index);
    if (it == m_items.end()) return;
    Slot slot = std::move(it->second);
    m_items.erase(it);
    slot.view->removeFromSuperview();
    slot.holder->removeFromSuperview();
    m_reusable.push_back(slot.view);
}

double Carousel::itemWidth() const
{
    for (auto& [index, slot] : m_items) {
        double w = slot.view->bounds().width();
        if (w > 0) return w;
    }
    // The first loaded item with a width, else the carousel's own width, else 1, so dividing a
    // drag by it never divides by zero.
    return bounds().width() > 0 ? bounds().width() : 1.0;
}

void Carousel::placeItems()
{
    ui::Animator::performWithoutAnimation([this] {
        ui::Point centre = bounds().center();
        double width = itemWidth();
        std::vector<std::pair<double, ui::View*>> byDepth;
        for (auto& [index, slot] : m_items) {
            CarouselPlacement p = CarouselLayout::place(m_type, distanceTo(index), width, m_count);
            ui::Size size = slot.view->bounds().size;
            ui::View& holder = *slot.holder;
            // The transform is reset first, so the bounds and centre are set on the unscaled
            // holder before the scale is applied again.
            holder.setTransform(ui::AffineTransform::identity());
            holder.setBounds({0, 0, size.width, size.height});
            holder.setCenter({centre.x + p.dx, centre.y});
            holder.setTransform(ui::AffineTransform::scale(p.scale, p.scale));
            holder.setAlpha(p.alpha);
            slot.view->setCenter({size.width / 2, size.height / 2});
            byDepth.emplace_back(p.depth, &holder);
        }
        // Far items first, so the front item ends up on top.
        std::stable_sort(byDepth.begin(), byDepth.end(), [](auto& a, auto& b) { return a.first > b.first; });
        // stable_sort keeps map order for equal depths, so ties stack the same way every time.
        for (auto& [depth, holder] : byDepth) bringSubviewToFront(holder);
    });
}

void Carousel::reportIndexIfChanged()
{
    if (m_reloading) return;
    int index = m_count > 0 ? wrap(std::lround(m_offset)) : -1;
    // The delegate hears only of changes of front item, not of every frame of a turn.
    if (index == m_reportedIndex) return;
    m_reportedIndex = index;
    if (auto delegate = m_delegate.lock()) delegate->carouselCurrentItemIndexDidChange(*this);
}

void Carousel::layoutSubviews()
{
    ui::View::layoutSubviews();
    reloadIfNeeded();
    // Runs on every layout, so new bounds re-place the items.
    updateItems();
}

// ---- Turning

void Carousel::setCurrentItemIndex(int index)
{
    reloadIfNeeded();
    if (m_count <= 0) return;
    stopAnimation();
    // Clamped, not wrapped: index 7 with 5 items goes to item 4; any running animation is dropped
    // first.
    setScrollOffset(std::clamp(index, 0, m_count - 1));
    updateItems();
    reportIndexIfChanged();
}

void Carousel::scrollToItem(int index, bool animated)
{
    reloadIfNeeded();
    // The finger holding the carousel wins over a programmatic turn.
    if (m_count <= 0 || m_dragging) return;
    // Unlike setCurrentItemIndex this wraps: 7 with 5 items goes to item 2.
    index = wrap(index);
    if (!animated) {
        setCurrentItemIndex(index);
        return;
    }
    double distance = distanceTo(index);
    if (std::abs(distance) < 1e-9 && !m_animation) return;
    // Adding the signed distance to the current offset turns the short way round, even across the
    // step from the last item to the first.
    animateTo(m_offset + distance, kScrollDuration);
}

void Carousel::animateTo(double offset, double duration)
{
    stopAnimation();
    m_animation = std::make_unique<Animation>(Animation{m_offset, offset, foundation::RunLoop::main().now(), duration});
    // The timer holds only a weak reference, so it does not keep the carousel alive; once the
    // carousel is gone it invalidates itself on its next tick.
    std::weak_ptr<Carousel> weak = sharedAs<Carousel>();
    // Common modes: the carousel keeps turning while the user drags a list around it.
    m_timer = foundation::Timer::scheduled(
        kFrameInterval, true,
        [weak](foundation::Timer& timer) {
            if (auto self = weak.lock()) {
                self->stepAnimation();
            } else {
                timer.invalidate();
            }
        },
        foundation::RunLoopMode::Common);
}

void Carousel::stepAnimation()
{
    if (!m_animation) return;
    const Animation& a = *m_animation;
    // A zero duration finishes on the first tick.
    double t = a.duration > 0 ? (foundation::RunLoop::main().now() - a.start) / a.duration : 1.0;
    bool done = t >= 1.0;
    // The target is copied because stopAnimation destroys the Animation that `a` refers to.
    double target = a.to;
    setScrollOffset(done ? target : a.from + (a.to - a.from) * easeOut(t));
    if (done) {
        stopAnimation();
        // The end is snapped to a whole item and then wrapped: a target of 5.0 with 5 items ends
        // at offset 0.
        setScrollOffset(std::round(target));
    }
    updateItems();
    reportIndexIfChanged();
}

void Carousel::stopAnimation()
{
    m_animation.reset();
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

bool Carousel::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer)
{
    if (&recognizer != m_pan.get()) return true;
    // With nothing to turn, a drag belongs to the views around the carousel; so does a drag
    // that is more vertical than horizontal (a list scrolling past the carousel).
    if (numberOfItems() < 2) return false;
    ui::Point t = m_pan->translationInView(this);
    return std::abs(t.x) > std::abs(t.y);
}

void Carousel::handlePan(ui::PanGestureRecognizer& pan)
{
    switch (pan.state()) {
    case ui::GestureState::Began:
        stopAnimation();
        m_dragging = true;
        m_dragStartOffset = m_offset;
        m_dragOffset = m_offset;
        // Began falls through, so the first movement is applied at once.
        [[fallthrough]];
    case ui::GestureState::Changed:
        // Offsets count in item widths, and a drag to the right turns back: with items 300 wide, a
        // translation of -150 adds 0.5. m_dragOffset stays unwrapped so settleAfterDrag can
        // measure the drag.
        m_dragOffset = m_dragStartOffset - pan.translationInView(this).x / itemWidth();
        setScrollOffset(m_dragOffset);
        updateItems();
        reportIndexIfChanged();
        break;
    case ui::GestureState::Ended:
        m_dragging = false;
        settleAfterDrag(pan.velocityInView(this).x);
        break;
    case ui::GestureState::Cancelled:
        m_dragging = false;
        // A cancelled drag settles as if it were released with no speed.
        settleAfterDrag(0);
        break;
    default: break;
    }
}

void Carousel::settleAfterDrag(double velocity)
{
    // The target is counted from the item that was in front when the drag began; with one item or
    // none it stays there and the carousel springs back.
    double start = std::round(m_dragStartOffset);
    double target = start;
    if (m_count > 1 && m_pagingEnabled) {
        // Dragging the finger to the left brings the next item; a flick decides by its direction.
        double moved = m_dragOffset - m_dragStartOffset;
        int direction = 0;
        // A fast flick goes by its direction however short it was; a leftward, negative velocity
        // brings the next item.
        if (std::abs(velocity) > kPageFlickVelocity) {
            direction = velocity < 0 ? 1 : -1;
        } else if (std::abs(moved) > kPageDragFraction) {
            direction = moved > 0 ? 1 : -1;
        }
        target = start + direction;
    } else if (m_count > 1) {
        // Without paging the release coasts: at 600 points a second with items 300 wide, the
        // target is 0.6 of an item further back, then rounded.
        target = std::round(m_dragOffset - velocity * kCoastTime / itemWidth());
    }
    // m_offset is the wrapped form of m_dragOffset, so adding the gap keeps the direction across
    // the wrap: dragging right 0.3 from item 0 of 5 gives m_offset 4.7, and a target of -1
    // animates to 4.0.
    animateTo(m_offset + (target - m_dragOffset), kSettleDuration);
}

void Carousel::handleTap(ui::TapGestureRecognizer& tap)
{
    ui::Point location = tap.locationInView(this);
    const auto& subviews = this->subviews();
    // Subviews are walked from the front, so where holders overlap the one drawn on top gets the
    // tap.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        for (auto& [index, slot] : m_items) {
            if (slot.holder != *it || !slot.holder->frame().contains(location)) continue;
            int selected = index;
            // A tap on a side item turns it to the front and still reports it as selected.
            if (selected != currentItemIndex()) scrollToItem(selected, true);
            if (auto delegate = m_delegate.lock()) delegate->carouselDidSelectItem(*this, selected);
            return;
        }
    }
}

} // namespace kit
