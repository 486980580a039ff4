#include "Linux/Code/WindowsCursorFactory.h"

#include <SDL2/SDL.h>

namespace vel
{

void* WindowsCursorFactory::Create(const char* name)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void WindowsCursorFactory::Destroy(void* cursor)
{
    if (cursor)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

}  // namespace vel
