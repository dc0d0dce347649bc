/*
 * Gives the environment's screen service and puts its size and scale back to the defaults.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/Environment.h"

namespace ui {

Screen& Screen::main()
{
    return *foundation::Environment::current().service<Screen>();
}

void Screen::reset()
{
    m_size = {kDefaultWidth, kDefaultHeight};
    m_scale = kDefaultScale;
}

} // namespace ui
