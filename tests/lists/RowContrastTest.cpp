#include "ListScreens.h"

#include "comics/LKComicDetailController.h"
#include "comics/LKHomeViewController.h"
#include "news/LKComicVideoPlayController.h"
#include "news/LKComicVideoPlayerModel.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>
#include <sstream>

namespace {

// Text must stand out from what lies behind it by this contrast ratio (WCAG 2, normal text).
constexpr double kMinContrast = 4.5;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Relative luminance of an sRGB colour with components on 0-1.
double luminance(const Rgb& c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgb& a, const Rgb& b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The average colour of an area of a painted window (opaque, so premultiplying changed nothing).
Rgb averageOf(const ui::Image& image, const ui::Rect& points)
{
    double scale = image.scale();
    int left = std::max(0, static_cast<int>(points.minX() * scale));
    int top = std::max(0, static_cast<int>(points.minY() * scale));
    int right = std::min(image.pixelWidth(), static_cast<int>(points.maxX() * scale));
    int bottom = std::min(image.pixelHeight(), static_cast<int>(points.maxY() * scale));
    Rgb sum;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            std::uint32_t p = image.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.pixelWidth()) +
                                             static_cast<std::size_t>(x)];
            sum.r += ((p >> 16) & 0xff) / 255.0;
            sum.g += ((p >> 8) & 0xff) / 255.0;
            sum.b += (p & 0xff) / 255.0;
            ++count;
        }
    }
    if (count == 0) return sum;
    return {sum.r / count, sum.g / count, sum.b / count};
}

// Every label with text in a row of a list, with the row it is in.
void collectRowLabels(ui::View& view, ui::View* row, std::vector<std::pair<ui::Label*, ui::View*>>& labels)
{
    if (view.isHidden() || view.alpha() <= 0) return;
    if (!row && (dynamic_cast<ui::TableViewCell*>(&view) || dynamic_cast<ui::CollectionViewCell*>(&view))) row = &view;
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && row && !label->text().empty())
        labels.emplace_back(label, row);
    for (auto& sub : view.subviews()) collectRowLabels(*sub, row, labels);
}

bool isWithin(const ui::View* view, const ui::View* ancestor)
{
    for (; view; view = view->superview()) {
        if (view == ancestor) return true;
    }
    return false;
}

class RowContrastTest : public liststest::ListScreenTest {
protected:
    // The rows' texts on screen whose contrast falls short, each with its ratio.
    std::vector<std::string> unreadableRows()
    {
        // The progress indicator fades out over the rows first.
        advance(1.0);
        settle();
        window->layoutIfNeeded();
        // The texts a person sees: in rows, on screen, not under a bar that covers the list.
        std::vector<std::pair<ui::Label*, ui::View*>> found;
        collectRowLabels(*window, nullptr, found);
        std::vector<ui::Label*> labels;
        for (auto [label, row] : found) {
            ui::Point middle = label->convertPointTo({label->bounds().midX(), label->bounds().midY()}, nullptr);
            if (window->bounds().contains(middle) && isWithin(window->hitTest(middle, nullptr), row))
                labels.push_back(label);
        }
        EXPECT_FALSE(labels.empty()) << "no row shows text";
        // What lies behind the texts: the window painted with every row text made invisible.
        std::vector<ui::Color> colours;
        for (auto* label : labels) {
            colours.push_back(label->textColor());
            label->setTextColor(ui::Color::clear());
        }
        auto behind = render::HeadlessHost::renderImage(*window, 1.0);
        for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setTextColor(colours[i]);

        std::vector<std::string> failures;
        ui::Rect screen = window->bounds();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            ui::Rect area = labels[i]->convertRectTo(labels[i]->bounds(), nullptr).intersection(screen);
            if (area.isEmpty()) continue;
            Rgb background = averageOf(*behind, area);
            const ui::Color& c = colours[i];
            double a = c.alpha();
            Rgb text{c.red() * a + background.r * (1 - a), c.green() * a + background.g * (1 - a),
                     c.blue() * a + background.b * (1 - a)};
            double ratio = contrast(text, background);
            if (ratio < kMinContrast) {
                std::ostringstream line;
                line << "\"" << labels[i]->text() << "\" " << ratio << ":1";
                failures.push_back(line.str());
            }
        }
        return failures;
    }

    std::vector<std::shared_ptr<LKComicVideoPlayerModel>> episodes() const
    {
        std::vector<std::shared_ptr<LKComicVideoPlayerModel>> list;
        for (int i = 1; i <= 6; ++i) {
            list.push_back(LKComicVideoPlayerModel::fromJSON(
                {{"c_id", "1"}, {"duration", "65"}, {"favCount", "0"}, {"id", std::to_string(i)}, {"imgUrl", ""},
                 {"title", "第" + std::to_string(i) + "集"},
                 // A video the server does not have: the player fails at once, without a clip.
                 {"url", server.baseURL() + "/video/game/0.mp4"}, {"watchCount", "0"}}));
        }
        return list;
    }

    // Every list screen, with the rows it fills, as the app opens it.
    std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens()
    {
        std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> all;
        for (const auto& screen : liststest::pagedListScreens()) {
            // The wallpaper grid's tiles show pictures only.
            if (screen.path == "/api/mh/getCartoonWallpaper.php") continue;
            all.emplace_back(screen.name, [this, screen] { return screen.open(*this, server); });
        }
        all.emplace_back("episodes under the anime player", [this] {
            auto player = std::make_shared<LKComicVideoPlayController>();
            player->setVideoListArrM(episodes());
            return openScreen(player);
        });
        all.emplace_back("chapters of a comic's detail", [this] {
            auto detail = std::make_shared<LKComicDetailController>();
            detail->setComicModel(record(comicWithChapters(5)));
            return openScreen(detail);
        });
        all.emplace_back("home page", [this] { return openScreen(std::make_shared<LKHomeViewController>()); });
        return all;
    }
};

TEST_F(RowContrastTest, EveryRowOfEveryListReadsAgainstWhatIsBehindIt)
{
    int shown = 0;
    for (const auto& [name, open] : screens()) {
        SCOPED_TRACE(name);
        auto screen = open();
        EXPECT_EQ(unreadableRows(), std::vector<std::string>());
        snapshot("row-contrast-" + std::to_string(++shown) + ".png");
        navigation->popViewController(false);
        settle();
    }
}

} // namespace
