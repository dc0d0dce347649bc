/*
 * Builds the search screen: a field under the bar and a one-line navy label below it. When the
 * field reports a search, the label shows the text after a fixed prefix and the field gives up
 * focus.
 */
#include "tools/ui-driver/DemoSearchScreen.h"

#include "platform/ui/Label.h"
#include "tools/ui-driver/DemoSearchField.h"
#include "tools/ui-driver/DemoTheme.h"

namespace uidriver {

void DemoSearchScreen::viewDidLoad()
{
    DemoScreen::viewDidLoad();
    double width = view()->bounds().width();
    auto field = std::make_shared<DemoSearchField>(ui::Rect{15, kBarHeight + 20, width - 30, 36});
    view()->addSubview(field);
    auto result = std::make_shared<ui::Label>(ui::Rect{15, kBarHeight + 70, width - 30, 30});
    result->setTextColor(DemoTheme::navy());
    result->setNumberOfLines(1);
    view()->addSubview(result);
    // The handler captures weak pointers, so if the field stores its handler, the handler does not
    // keep the field or the label alive.
    std::weak_ptr<ui::Label> weakResult = result;
    std::weak_ptr<DemoSearchField> weakField = field;
    field->setSearchHandler([weakResult, weakField](const std::string& text) {
        if (auto r = weakResult.lock()) r->setText("搜索：" + text);
        if (auto f = weakField.lock()) f->resignFirstResponder();
    });
}

} // namespace uidriver
