/*
 * Wraps one SDL cursor handle, where null is a valid state that Apply answers by hiding the
 * pointer.
 */
#include "Linux/Code/WindowsCursors.h"

#include <SDL2/SDL.h>

namespace vel
{

WindowsCursor::~WindowsCursor()
{
    if (mHandle != nullptr)
        SDL_FreeCursor(mHandle);
}

void WindowsCursor::Apply()
{
    if (mHandle == nullptr)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_SetCursor(mHandle);
    SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace vel
