/*
 * Gives a cell the flat row look: no selection highlight and all-zero insets.
 */
#include "frame/LKRows.h"

void LKRows::styleRow(ui::TableViewCell& cell)
{
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.setSeparatorInset({0, 0, 0, 0});
    cell.setLayoutMargins({0, 0, 0, 0});
}
