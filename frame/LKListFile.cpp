/*
 * Builds the screen-sized root view that the list templates start from, then sets the list to fill
 * it, follow its size, and show a clear background.
 */
#include "frame/LKListFile.h"

#include "platform/ui/Screen.h"

std::shared_ptr<ui::View> LKListFile::screenRoot()
{
    return std::make_shared<ui::View>(ui::Screen::main().bounds());
}

void LKListFile::fill(ui::View& root, const std::shared_ptr<ui::ScrollView>& list)
{
    list->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    list->setBackgroundColor(ui::Color::clear());
    root.addSubview(list);
}
