#pragma once

#include "platform/ui/TableView.h"
#include "tools/ui-driver/DemoScreen.h"

namespace uidriver {

// A long list of chapters, each row a cover and two lines of text; a tap opens the
// chapter's detail screen behind the window's ripple.
class DemoListScreen : public DemoScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kRowCount = 200;
    static constexpr double kRowHeight = 70;

    DemoListScreen() : DemoScreen("漫画列表") {}

    void viewDidLoad() override;
    const std::shared_ptr<ui::TableView>& tableView() const { return m_table; }

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    static std::string rowTitle(int row);

private:
    std::shared_ptr<ui::TableView> m_table;
};

} // namespace uidriver
