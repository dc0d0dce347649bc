// A random tree of views is changed one step at a time, and after every step the frame painted
// only where the damage tracker found changes must equal a frame painted whole, pixel for pixel.
// CI runs a fixed seed; LUMEKO_TREE_SEED=N runs another one by hand (a failure names its seed).

#include "RenderTestSupport.h"

#include "platform/render/FrameRenderer.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace rendertest;

namespace {

constexpr double kScale = 2.0;
constexpr std::uint32_t kDefaultSeed = 515;
constexpr int kTrees = 8;
constexpr int kChangesPerTree = 40;
constexpr int kViewsPerTree = 14;
constexpr std::size_t kChangesShown = 8;
const ui::Size kCanvas{160, 200};

std::uint32_t seedToRun()
{
    const char* given = std::getenv("LUMEKO_TREE_SEED");
    return given && *given ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10)) : kDefaultSeed;
}

// A picture of two colours, so that where, how large and which way up it is drawn shows.
std::shared_ptr<ui::Image> twoToned(int width, int height, std::uint32_t top, std::uint32_t bottom)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = y < height / 2 ? top : bottom;
    }
    return std::make_shared<ui::Image>(width, height, kScale, std::move(pixels));
}

// Builds a random tree and changes it at random, in the ways screens change their views.
class Scrambler {
public:
    explicit Scrambler(std::uint32_t seed) : m_random(seed)
    {
        m_root->setBackgroundColor(ui::Color::white());
        for (int i = 0; i < kViewsPerTree; ++i) addView();
    }

    ui::View& root() { return *m_root; }

    // Makes one random change and says what it was.
    std::string change();

private:
    struct Change {
        const char* name;
        void (Scrambler::*apply)(ui::View&);
    };
    static const Change kChanges[];

    std::size_t below(std::size_t n) { return static_cast<std::size_t>(m_random() % n); }
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
    // A coordinate in quarter points, so that edges fall inside pixels as often as on them.
    double quarters(double from, double to) { return from + static_cast<double>(below(static_cast<std::size_t>((to - from) * 4))) / 4; }

    std::size_t indexOf(const ui::View& view) const
    {
        for (std::size_t i = 0; i < m_views.size(); ++i) {
            if (m_views[i].get() == &view) return i;
        }
        return m_views.size();
    }

    ui::Rect randomFrame()
    {
        return {quarters(-20, kCanvas.width), quarters(-20, kCanvas.height), quarters(4, 90), quarters(4, 90)};
    }

    ui::Color randomColor()
    {
        double alpha = chance(20) ? 0 : chance(30) ? 0.5 : 1;
        return ui::Color::fromRGB255(static_cast<int>(below(256)), static_cast<int>(below(256)),
                                     static_cast<int>(below(256)))
            .withAlpha(alpha);
    }

    void addView()
    {
        std::shared_ptr<ui::View> view;
        if (chance(25)) {
            auto picture = std::make_shared<ui::ImageView>(randomFrame());
            picture->setImage(twoToned(static_cast<int>(8 + below(60)), static_cast<int>(8 + below(60)),
                                       0xFF000000u | static_cast<std::uint32_t>(m_random() & 0xFFFFFF),
                                       0xFF000000u | static_cast<std::uint32_t>(m_random() & 0xFFFFFF)));
            ui::ContentMode modes[] = {ui::ContentMode::Center, ui::ContentMode::ScaleToFill, ui::ContentMode::ScaleAspectFit};
            picture->setContentMode(modes[below(std::size(modes))]);
            view = picture;
            view->setClipsToBounds(chance(30));
        } else if (chance(20)) {
            // Scroll views clip, and mostly cover their place with one colour.
            view = std::make_shared<ui::ScrollView>(randomFrame());
            view->setBackgroundColor(chance(70) ? randomColor().withAlpha(1) : randomColor());
        } else {
            view = ui::View::make(randomFrame());
            view->setBackgroundColor(randomColor());
            view->setClipsToBounds(chance(30));
        }
        if (chance(20)) toggleShadow(*view);
        parentOf(*view).addSubview(view);
        m_views.push_back(view);
    }

    // A random view of the tree (the root too) that is not inside `view`.
    ui::View& parentOf(const ui::View& view)
    {
        for (int tries = 0; tries < 8 && !m_views.empty(); ++tries) {
            ui::View& candidate = *m_views[below(m_views.size())];
            if (!candidate.isDescendantOf(&view)) return candidate;
        }
        return *m_root;
    }

    void move(ui::View& view) { view.setFrame(randomFrame()); }
    void hide(ui::View& view) { view.setHidden(!view.isHidden()); }
    void fade(ui::View& view) { view.setAlpha(chance(30) ? 0 : chance(50) ? 0.4 : 1); }
    void turn(ui::View& view)
    {
        double angle = quarters(-3, 3);
        ui::AffineTransform transforms[] = {ui::AffineTransform::identity(), ui::AffineTransform::scale(0.5, 1.25),
                                            {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0},
                                            ui::AffineTransform::translation(quarters(-10, 10), quarters(-10, 10))};
        view.setTransform(transforms[below(std::size(transforms))]);
    }
    // A container without a size, whose subviews stick out of it.
    void flatten(ui::View& view)
    {
        ui::Rect frame = view.frame();
        view.setFrame({frame.x(), frame.y(), 0, chance(50) ? 0 : frame.height()});
    }
    void clip(ui::View& view) { view.setClipsToBounds(!view.clipsToBounds()); }
    void toggleShadow(ui::View& view)
    {
        ui::Layer& layer = view.layer();
        bool casts = layer.shadowOpacity() > 0;
        layer.setShadowColor(ui::Color::black());
        layer.setShadowOpacity(casts ? 0 : 0.7);
        // A blur wider than three points is worked out at a fraction of the resolution and
        // sampled back up, and that sampling a repaint of part of a frame does not reproduce to
        // the last shade; the shadows here stay within it.
        layer.setShadowRadius(quarters(0, 3));
        layer.setShadowOffset({quarters(-3, 3), quarters(-3, 3)});
    }
    void reparent(ui::View& view)
    {
        auto shared = m_views[indexOf(view)];
        parentOf(view).addSubview(shared);
    }
    // Moves what the view shows of its subviews, as a scroll view does: by whole pixels or by
    // half of one.
    void scroll(ui::View& chosen)
    {
        // Mostly a scroll view of the tree, the way screens scroll.
        ui::View& view = chance(80) ? someScrollView(chosen) : chosen;
        ui::Rect bounds = view.bounds();
        view.setBounds({bounds.x() + quarters(-30, 30), bounds.y() + quarters(-30, 30), bounds.width(), bounds.height()});
    }
    ui::View& someScrollView(ui::View& otherwise)
    {
        std::size_t start = below(m_views.size());
        for (std::size_t i = 0; i < m_views.size(); ++i) {
            auto& view = *m_views[(start + i) % m_views.size()];
            if (dynamic_cast<ui::ScrollView*>(&view)) return view;
        }
        return otherwise;
    }
    void recolour(ui::View& view) { view.setBackgroundColor(randomColor()); }
    void round(ui::View& view) { view.layer().setCornerRadius(view.layer().cornerRadius() > 0 ? 0 : quarters(1, 12)); }
    void bringForward(ui::View& view)
    {
        if (ui::View* parent = view.superview()) parent->bringSubviewToFront(&view);
    }

    std::mt19937 m_random;
    std::shared_ptr<ui::View> m_root = ui::View::make(ui::Rect{{0, 0}, kCanvas});
    std::vector<std::shared_ptr<ui::View>> m_views;
};

const Scrambler::Change Scrambler::kChanges[] = {
    {"move", &Scrambler::move},         {"hide", &Scrambler::hide},       {"fade", &Scrambler::fade},
    {"turn", &Scrambler::turn},         {"flatten", &Scrambler::flatten}, {"clip", &Scrambler::clip},
    {"shadow", &Scrambler::toggleShadow}, {"reparent", &Scrambler::reparent}, {"recolour", &Scrambler::recolour},
    {"round", &Scrambler::round},       {"front", &Scrambler::bringForward}, {"scroll", &Scrambler::scroll},
};

std::string Scrambler::change()
{
    const Change& change = kChanges[below(std::size(kChanges))];
    std::size_t index = below(m_views.size());
    (this->*change.apply)(*m_views[index]);
    return std::string(change.name) + " view " + std::to_string(index);
}

std::string lastChanges(const std::deque<std::string>& changes)
{
    std::string said;
    for (const auto& change : changes) said += "\n  " + change;
    return said;
}

} // namespace

TEST_F(RenderTest, RandomChangesPaintTheSameAsAFullRepaint)
{
    std::uint32_t seed = seedToRun();
    for (int tree = 0; tree < kTrees; ++tree) {
        Scrambler scrambler(seed + static_cast<std::uint32_t>(tree));
        render::FrameRenderer renderer;
        frameOf(renderer, scrambler.root());
        std::deque<std::string> changes;
        for (int step = 0; step < kChangesPerTree; ++step) {
            changes.push_back("step " + std::to_string(step) + ": " + scrambler.change());
            if (changes.size() > kChangesShown) changes.pop_front();
            auto damaged = frameOf(renderer, scrambler.root());
            render::FrameRenderer whole;
            auto full = frameOf(whole, scrambler.root());
            std::string differs = difference(*damaged, *full);
            if (differs.empty()) continue;
            keepArtifact(*damaged, "random-tree-damaged.png");
            keepArtifact(*full, "random-tree-full.png");
            FAIL() << differs << " with LUMEKO_TREE_SEED=" << seed << ", tree " << tree << ", after"
                   << lastChanges(changes);
        }
    }
}
