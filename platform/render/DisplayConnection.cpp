/*
 * Connects SDL's video subsystem on construction, after setting its hints, and disconnects on
 * destruction.
 */
#include "platform/render/DisplayConnection.h"

#include <SDL2/SDL.h>

namespace render {

DisplayConnection::DisplayConnection()
{
    setHints();
    m_connected = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

DisplayConnection::~DisplayConnection()
{
    // Quits only after a successful init, so a failed connection is never torn down.
    if (m_connected) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DisplayConnection::setHints()
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "best");
#ifdef SDL_HINT_IME_SHOW_UI
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
#endif
}

} // namespace render
