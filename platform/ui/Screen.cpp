#include "platform/ui/Screen.h"

namespace ui {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::reset()
{
    m_size = {kDefaultWidth, kDefaultHeight};
    m_scale = kDefaultScale;
}

} // namespace ui
