/*
 * Loads a named cursor image through LoadCursorFile, turns it into an SDL colour cursor and hands
 * it to a new WindowsCursor. A failure at any step leaves the handle null, so Create still returns
 * an object, one that hides the pointer. ClipCursor is independent of this path and works on the
 * main application's window.
 */
#include "Linux/Code/WindowsCursorFactory.h"

#include "Linux/Code/AppWindow.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/CursorFile.h"
#include "Linux/Code/WindowsCursors.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <SDL2/SDL.h>

namespace vel
{

std::string WindowsCursorFactory::sCursorFolder;

namespace
{
SDL_Cursor* MakeSdlCursor(const CursorImage& image)
{
    // The surface borrows the image's pixels instead of copying them, so `image` must outlive it;
    // a row is four bytes per pixel. SDL_CreateColorCursor makes its own copy, which is why the
    // surface can be freed straight after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.mPixels.data()), image.mWidth,
                                                              image.mHeight, 32, image.mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.mHotX, image.mHotY);
    SDL_FreeSurface(surface);
    return cursor;
}
}  // namespace

PlatformCursor* WindowsCursorFactory::Create(const char* name)
{
    SDL_Cursor* handle = nullptr;
    CursorImage image;
    const std::string folder = sCursorFolder.empty() ? ProgramPath::GetProgramFolder() : sCursorFolder;
    if (name != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        LoadCursorFile(FileSystem::JoinPath(folder, std::string(name) + ".cur"), image))
        handle = MakeSdlCursor(image);
    return VEL_NEW(WindowsCursor, handle);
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
    // SDL wants window coordinates: with the window at x 100, left 500 and right 900 become x 400,
    // width 400.
    const SDL_Rect rect = {left - windowX, top - windowY, right - left, bottom - top};
    SDL_SetWindowMouseRect(window, &rect);
}

}  // namespace vel
