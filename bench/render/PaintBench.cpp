/*
 * Times the frame renderer painting, at scale 2, a window that holds a table of 1000 rows. Three
 * cases are measured: the still first screen, the screen scrolled a few points further each frame,
 * and a moment partway through a ripple transition. TableScreen builds the window, data source and
 * table and lays them out once. Each benchmark first puts the main run loop on a manual clock, so
 * time moves only when the code sets it.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The table is 20 * 32 = 640 points tall, so 20 rows show; the content is 1000 * 32 = 32000
// points.
constexpr double kRowHeight = 32;
constexpr int kRows = 1000;

// A list of rows, each a cover image and two labels; 20 rows fill the visible part.
class Rows : public ui::TableViewDataSource {
public:
    int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        // The cell comes from makeRow, so subviews 0, 1 and 2 are the cover, title and detail in
        // the order makeRow adds them; the static casts rely on that order.
        auto cell = table.dequeueReusableCell("row", path);
        auto& content = cell->contentView();
        std::static_pointer_cast<ui::ImageView>(content.subviews()[0])->setImage(m_cover);
        std::static_pointer_cast<ui::Label>(content.subviews()[1])->setText("第 " + std::to_string(path.row) + " 话");
        std::static_pointer_cast<ui::Label>(content.subviews()[2])->setText("热血 · 更新至 " + std::to_string(path.row * 3) + " 页");
        return cell;
    }

private:
    // One image is shared by every row.
    std::shared_ptr<ui::Image> m_cover = ui::Image::named("mpic_loading");
};

std::shared_ptr<ui::TableViewCell> makeRow()
{
    auto cell = std::make_shared<ui::TableViewCell>("row");
    // Each subview sits 2 points down and is 28 points high, leaving 2 points under it in a
    // 32-point row.
    auto cover = std::make_shared<ui::ImageView>(ui::Rect{8, 2, 21, 28});
    cover->setContentMode(ui::ContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    auto title = std::make_shared<ui::Label>(ui::Rect{36, 2, 150, 28});
    title->setFont(ui::Font::boldSystemFont(15));
    auto detail = std::make_shared<ui::Label>(ui::Rect{190, 2, 170, 28});
    detail->setFont(ui::Font::systemFont(12));
    detail->setTextColor(ui::Color::gray());
    cell->contentView().addSubview(cover);
    cell->contentView().addSubview(title);
    cell->contentView().addSubview(detail);
    return cell;
}

struct TableScreen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect{0, 20, 375, 20 * kRowHeight});

    TableScreen()
    {
        window->setBackgroundColor(ui::Color::white());
        table->setRowHeight(kRowHeight);
        // The factory is registered before reloadData so dequeueReusableCell can build cells.
        table->registerClass("row", makeRow);
        table->setDataSource(rows);
        window->addSubview(table);
        table->reloadData();
        // Layout runs before the first timed frame so the visible cells already exist.
        window->layoutIfNeeded();
    }
};

void BM_PaintTableFrame(benchmark::State& state)
{
    foundation::RunLoop::main().useManualClock();
    TableScreen screen;
    render::FrameRenderer renderer;
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*screen.window, 2.0));
    // The count comes from the renderer's stats for its last frame.
    state.counters["views"] = static_cast<double>(renderer.stats().viewsPainted);
}
BENCHMARK(BM_PaintTableFrame)->Unit(benchmark::kMillisecond);

// The same frame scrolled a little further each time, as while a finger drags the list.
void BM_PaintScrollingTableFrame(benchmark::State& state)
{
    foundation::RunLoop::main().useManualClock();
    TableScreen screen;
    render::FrameRenderer renderer;
    double offset = 0;
    for (auto _ : state) {
        // 7 points a frame: 0, 7, 14 … up to 20006, then back to 0, staying inside the 31360
        // points the content can scroll.
        offset = offset > 20000 ? 0 : offset + 7;
        screen.table->setContentOffset({0, offset});
        // Layout after the offset change lets the table bring in cells for rows newly in view
        // before the paint.
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.render(*screen.window, 2.0));
    }
}
BENCHMARK(BM_PaintScrollingTableFrame)->Unit(benchmark::kMillisecond);

// A frame in the middle of the window's ripple transition.
void BM_PaintTableFrameDuringRipple(benchmark::State& state)
{
    auto& clock = foundation::RunLoop::main().useManualClock();
    TableScreen screen;
    render::FrameRenderer renderer;
    renderer.render(*screen.window, 2.0);
    screen.window->layer().addAnimation(ui::Transition{"rippleEffect", "", 1e9});
    // The clock moves 0.4 of the transition's length ahead and never moves again, so every timed
    // frame paints the same moment.
    clock.setNow(clock.now() + 0.4e9);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*screen.window, 2.0));
}
BENCHMARK(BM_PaintTableFrameDuringRipple)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
