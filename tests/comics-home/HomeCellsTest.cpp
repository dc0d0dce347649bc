/*
 * Checks the home screen's reusable views on their own: the comic tile dequeued from a collection
 * view, and the category cell and section header loaded from their nibs. Each test builds the view
 * and compares its layer styling, frames and title gradient with expected values. It then feeds
 * the view a record or a callback and checks what its labels and images show, or what the callback
 * receives. The fixture registers the tile nib on a full-screen grid in SetUp, so dequeue works
 * only after SetUp has run. Colours are compared channel by channel through sameColor.
 */
#include "HomeTestSupport.h"

#include "comics/LKClassificationCell.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKNomalCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Nib.h"

#include <cmath>

using hometest::HomeViewTest;

namespace {

// Builds a comic record with a fixed id, author and order, so tests vary only the name and icon;
// the returned pointer is later compared by identity.
std::shared_ptr<LKComicModel> comic(const std::string& name, const std::string& icon)
{
    auto model = std::make_shared<LKComicModel>();
    model->setComic_id("5");
    model->setName(name);
    model->setIcon(icon);
    model->setAuthor("作者");
    model->setOrder("3");
    return model;
}

// Compares all four channels within 1e-9 rather than with ==, so colours built by different
// routes, such as fromRGB255 against a named colour, still match when their components agree up to
// rounding.
bool sameColor(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.red() - b.red()) < 1e-9 && std::abs(a.green() - b.green()) < 1e-9 &&
           std::abs(a.blue() - b.blue()) < 1e-9 && std::abs(a.alpha() - b.alpha()) < 1e-9;
}

class HomeCellsTest : public HomeViewTest {
protected:
    // A grid of nomal cells, the way both comic grids register them.
    void SetUp() override
    {
        HomeViewTest::SetUp();
        // The 375-point width here is the same screen width the classification test divides by
        // three.
        grid = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, 375, 667});
        // Registering the nib under the reuse identifier lets dequeue build a cell from it;
        // without it the cast in dequeue yields null, which the tests assert against.
        grid->registerNib(LKNomalCell::kNibName, LKNomalCell::kReuseIdentifier);
        window->addSubview(grid);
    }
    std::shared_ptr<LKNomalCell> dequeue()
    {
        return std::dynamic_pointer_cast<LKNomalCell>(grid->dequeueReusableCell(LKNomalCell::kReuseIdentifier, {0, 0}));
    }

    std::shared_ptr<ui::CollectionView> grid;
};

} // namespace

TEST_F(HomeCellsTest, NomalCellIsARoundedTileWithItsNameOverADarkGradient)
{
    auto cell = dequeue();
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->layer().cornerRadius(), LKNomalCell::kCornerRadius);
    EXPECT_TRUE(cell->clipsToBounds());
    EXPECT_DOUBLE_EQ(cell->layer().borderWidth(), 0.5);
    EXPECT_TRUE(sameColor(cell->layer().borderColor(), ui::Color::darkGray()));
    EXPECT_TRUE(sameColor(cell->titleLabel()->textColor(), ui::Color::white()));

    // Exactly one sublayer is expected, so the gradient must be the only layer the cell adds to
    // its title label.
    const auto& sublayers = cell->titleLabel()->layer().sublayers();
    ASSERT_EQ(sublayers.size(), 1u);
    auto gradient = std::dynamic_pointer_cast<ui::GradientLayer>(sublayers[0]);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->frame(), cell->titleLabel()->bounds());
    EXPECT_EQ(gradient->startPoint(), (ui::Point{0, 0}));
    EXPECT_EQ(gradient->endPoint(), (ui::Point{0, 1}));
    ASSERT_EQ(gradient->colors().size(), 2u);
    EXPECT_TRUE(sameColor(gradient->colors()[0], ui::Color::clear()));
    EXPECT_TRUE(sameColor(gradient->colors()[1], ui::Color::black()));
    EXPECT_EQ(gradient->locations(), (std::vector<double>{-0.1, 1.0}));

    // The label spans the tile's width at its bottom, so the gradient does too.
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().maxY(), cell->bounds().height());
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().width(), cell->bounds().width());
}

TEST_F(HomeCellsTest, NomalCellShowsTheRecordAndGivesBackTheSameOne)
{
    auto cell = dequeue();
    auto first = comic("云端", "not a url");
    cell->setComicModel(first);
    EXPECT_EQ(cell->titleLabel()->text(), "云端");
    // A string that is not a URL leaves the placeholder in place.
    EXPECT_EQ(cell->iconImage()->image(), ui::Image::named("banner_loading"));
    EXPECT_EQ(cell->comicModel(), first) << "the very record, order and all";

    // Reused for another record: the new name at once, the placeholder until the cover comes.
    grid->reloadData();
    auto second = comic("", "http://127.0.0.1:9/cover.jpg");
    cell->setComicModel(second);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->iconImage()->image(), ui::Image::named("banner_loading"));
    EXPECT_EQ(cell->comicModel(), second);
    // Setting a second record must not add a second gradient, so the sublayer count stays at one.
    EXPECT_EQ(cell->titleLabel()->layer().sublayers().size(), 1u) << "decorated once per cell";

    // A null record clears the title and the stored record.
    cell->setComicModel(nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->comicModel(), nullptr);
}

TEST_F(HomeCellsTest, ClassificationCellDrawsItsIconAsACircleWithTheNameBelow)
{
    auto cell = ui::Nib::load<LKClassificationCell>(LKClassificationCell::kNibName);
    ASSERT_NE(cell, nullptr);
    // Worked: (375 - 20) / 3 = 118.33 points of width, and a corner radius of half that, 59.17,
    // turns the icon into a circle.
    double width = (375.0 - 20) / 3;
    EXPECT_DOUBLE_EQ(cell->iconImage()->frame().width(), width);
    EXPECT_DOUBLE_EQ(cell->iconImage()->layer().cornerRadius(), width / 2);
    EXPECT_DOUBLE_EQ(cell->iconImage()->layer().borderWidth(), 0.5);
    EXPECT_TRUE(sameColor(cell->iconImage()->layer().borderColor(), ui::Color::darkGray()));
    // The 1e-9 slack lets the label's top equal the icon's bottom up to rounding.
    EXPECT_GE(cell->titleLabel()->frame().minY() + 1e-9, cell->iconImage()->frame().maxY()) << "no overlap";

    auto category = std::make_shared<LKClassificationModel>();
    category->setClass_id("7");
    category->setName("热血");
    // An empty icon string also falls back to the placeholder.
    category->setIcon("");
    cell->setClassModel(category);
    EXPECT_EQ(cell->titleLabel()->text(), "热血");
    EXPECT_EQ(cell->iconImage()->image(), ui::Image::named("banner_loading"));
    EXPECT_EQ(cell->classModel(), category);
}

TEST_F(HomeCellsTest, HeaderMoreLinkIsRedAndHandsOnTitleThenUrl)
{
    auto header = ui::Nib::load<LKHomeHeaderView>(LKHomeHeaderView::kNibName);
    ASSERT_NE(header, nullptr);
    // Both the normal and the selected title colour must be this red.
    ui::Color red = ui::Color::fromRGB255(247, 97, 81);
    EXPECT_TRUE(sameColor(header->moreButton()->titleColorForState(ui::ControlStateNormal), red));
    EXPECT_TRUE(sameColor(header->moreButton()->titleColorForState(ui::ControlStateSelected), red));

    std::vector<std::string> received;
    // The callback stores title and URL in the order received, so the final comparison also checks
    // the argument order.
    header->setButtonClick([&](const std::string& title, const std::string& url) {
        received = {title, url};
    });
    header->titleLabel()->setText("排行");
    header->setLoadMoreUrl("http://x/list?page=PageNumber");
    header->setFrame({0, 100, 375, 30});
    window->addSubview(header);
    // Lays out before converting the button's rect, so its window frame is final when the tap is
    // aimed.
    window->layoutIfNeeded();
    // Converting to nullptr gives window coordinates, which the touch simulator uses.
    ui::Rect more = header->moreButton()->convertRectTo(header->moreButton()->bounds(), nullptr);
    ui::TouchSimulator(*window).tap(more.center());
    EXPECT_EQ(received, (std::vector<std::string>{"排行", "http://x/list?page=PageNumber"}));
}
