/*
 * Shows kRowCount chapter rows in a table that fills the screen below the bar. makeCell builds
 * each registered cell with three subviews told apart by tag, and cellForRowAtIndexPath finds them
 * by those tags to fill them for its row. The screen is the table's data source and delegate;
 * selecting a row pushes a DemoDetailScreen titled with the same rowTitle.
 */
#include "tools/ui-driver/DemoListScreen.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/DemoDetailScreen.h"
#include "tools/ui-driver/DemoTheme.h"

namespace uidriver {

namespace {

// The tags must differ from each other, since viewWithTag finds each subview by its tag alone.
constexpr int kCoverTag = 1;
constexpr int kTitleTag = 2;
constexpr int kSubtitleTag = 3;
const char* const kCellIdentifier = "DemoChapterCell";

// Builds the cell the table makes for kCellIdentifier; its content is filled in later, per row.
std::shared_ptr<ui::TableViewCell> makeCell()
{
    auto cell = std::make_shared<ui::TableViewCell>(kCellIdentifier);
    auto cover = std::make_shared<ui::ImageView>(ui::Rect{12, 8, 40, 54});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    cover->layer().setCornerRadius(4);
    cover->setTag(kCoverTag);
    auto title = std::make_shared<ui::Label>(ui::Rect{64, 12, 290, 24});
    title->setFont(ui::Font::boldSystemFont(16));
    title->setTextColor(DemoTheme::navy());
    title->setTag(kTitleTag);
    auto subtitle = std::make_shared<ui::Label>(ui::Rect{64, 38, 290, 20});
    subtitle->setFont(ui::Font::systemFont(13));
    subtitle->setTextColor(DemoTheme::grey());
    subtitle->setTag(kSubtitleTag);
    for (auto& v : {std::static_pointer_cast<ui::View>(cover), std::static_pointer_cast<ui::View>(title),
                    std::static_pointer_cast<ui::View>(subtitle)}) {
        cell->contentView().addSubview(v);
    }
    return cell;
}

} // namespace

// Rows count from zero, so row 0 is titled with 1.
std::string DemoListScreen::rowTitle(int row) { return "第 " + std::to_string(row + 1) + " 话"; }

void DemoListScreen::viewDidLoad()
{
    DemoScreen::viewDidLoad();
    ui::Rect b = view()->bounds();
    // Starts at the bar's bottom and fills the rest of the view's height.
    m_table = std::make_shared<ui::TableView>(ui::Rect{0, kBarHeight, b.width(), b.height() - kBarHeight});
    m_table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    m_table->setRowHeight(kRowHeight);
    m_table->setBackgroundColor(ui::Color::clear());
    m_table->registerClass(kCellIdentifier, [] { return makeCell(); });
    m_table->setDataSource(sharedAs<DemoListScreen>());
    m_table->setDelegate(sharedAs<DemoListScreen>());
    // Below the bar, so the bar and its shadow stay drawn over rows that scroll under it.
    view()->insertSubviewBelow(m_table, bar().get());
    // The tab bar lies over the bottom of the list, so the last rows can scroll above it.
    m_table->setContentInset({0, 0, 49, 0});
}

int DemoListScreen::numberOfRowsInSection(ui::TableView&, int) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> DemoListScreen::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(kCellIdentifier, path);
    // Loaded once and shared by every cell.
    static const auto cover = ui::Image::named("mpic_loading");
    // The casts hold because makeCell gave each tag to a view of that type.
    std::static_pointer_cast<ui::ImageView>(cell->viewWithTag(kCoverTag))->setImage(cover);
    std::static_pointer_cast<ui::Label>(cell->viewWithTag(kTitleTag))->setText(rowTitle(path.row));
    // The page count grows by 3 a row: row 0 shows 12, row 2 shows 18.
    std::static_pointer_cast<ui::Label>(cell->viewWithTag(kSubtitleTag))
        ->setText("热血 · 更新至 " + std::to_string(path.row * 3 + 12) + " 页");
    return cell;
}

void DemoListScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path)
{
    table.deselectRowAtIndexPath(path, true);
    // The ripple is added only when there is a key window.
    if (auto* window = ui::Window::keyWindow()) window->layer().addAnimation(ui::Transition{"rippleEffect", "", 1.0});
    auto detail = std::make_shared<DemoDetailScreen>(rowTitle(path.row));
    detail->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(detail, true);
}

} // namespace uidriver
