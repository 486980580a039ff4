#include "Linux/Code/AppWindowProc.h"

#include "Code/App.h"

#include <SDL2/SDL.h>

namespace vel
{

void AppWindowProc(const SDL_Event& event)
{
    if (event.type != SDL_WINDOWEVENT || !App::Exists())
        return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        App::Instance()->mHasFocus = true;
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        App::Instance()->mHasFocus = false;
}

}  // namespace vel
