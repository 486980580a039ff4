#include "Linux/Code/WindowsCursorFactory.h"

#include "Linux/Code/AppWindow.h"
#include "Linux/Code/CalyxMainApp.h"

#include <SDL2/SDL.h>

namespace vel
{

void* WindowsCursorFactory::Create(const char* name)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void WindowsCursorFactory::ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    SDL_Window* window =
        sCalyxMainApp != nullptr && sCalyxMainApp->mWindow != nullptr ? sCalyxMainApp->mWindow->GetSdlWindow() : nullptr;
    if (window == nullptr)
        return;
    if (left == right || top == bottom)
    {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    const SDL_Rect rect = {left - windowX, top - windowY, right - left, bottom - top};
    SDL_SetWindowMouseRect(window, &rect);
}

void WindowsCursorFactory::Destroy(void* cursor)
{
    if (cursor)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

}  // namespace vel
