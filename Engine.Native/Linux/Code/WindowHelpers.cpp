/*
 * Answers where the game window sits among the displays and changes its size. Each function first
 * asks GetAppWindow for an open window and falls back to zero values, or does nothing, without
 * one. Desktop positions are turned into monitor-relative ones by subtracting the origin of the
 * display that holds the point, and the results go to ConfigOptions.
 */
#include "Linux/Code/WindowHelpers.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Linux/Code/AppWindow.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Monitors.h"

#include <SDL2/SDL.h>
#include <algorithm>

namespace vel
{
namespace
{
AppWindow* GetAppWindow()
{
    return sCalyxMainApp != nullptr && sCalyxMainApp->mWindow != nullptr && sCalyxMainApp->mWindow->IsOpen()
               ? sCalyxMainApp->mWindow
               : nullptr;
}

int64_t OverlapArea(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect overlap;
    if (!SDL_IntersectRect(&a, &b, &overlap))
        return 0;
    // Widened before the multiplication, so the product of two large sides cannot overflow 32
    // bits.
    return static_cast<int64_t>(overlap.w) * overlap.h;
}

// The display whose bounds hold the point; 0 when none does.
int32_t DisplayAtPoint(int32_t x, int32_t y, SDL_Rect& bounds)
{
    const SDL_Point point = {x, y};
    const int count = SDL_GetNumVideoDisplays();
    for (int display = 0; display < count; ++display)
    {
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds))
            return display;
    }
    // The loop has left the last probed display's bounds in the output, so display 0 is read again
    // to match the returned index. If that fails too, the zero origin lets desktop coordinates
    // pass through unchanged.
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        bounds = SDL_Rect{0, 0, 0, 0};
    return 0;
}

const MonitorDesc* GetDisplayIndexMonitor()
{
    const int32_t index = ConfigOptions::DisplayIndex;
    // The sign is tested before the cast; a negative index would otherwise turn into a huge
    // unsigned one.
    if (index < 0 || static_cast<uint32_t>(index) >= Monitors::GetMonitorCount())
        return nullptr;
    return Monitors::GetMonitor(static_cast<uint32_t>(index));
}

void StorePositionOnMonitor()
{
    // Point 0,0 is the client area's own origin, so the call below turns it into the window's
    // position on its monitor.
    int32_t x = 0;
    int32_t y = 0;
    GetWindowPositionOnMonitor(x, y);
    ConfigOptions::WindowX = x;
    ConfigOptions::WindowY = y;
}
}  // namespace

int32_t FindDisplayIndex()
{
    int32_t found = 0;
    if (AppWindow* window = GetAppWindow())
    {
        SDL_Rect windowRect;
        SDL_GetWindowPosition(window->GetSdlWindow(), &windowRect.x, &windowRect.y);
        SDL_GetWindowSize(window->GetSdlWindow(), &windowRect.w, &windowRect.h);
        int64_t largest = 0;
        // The result serves as an index into either list, so it has to stay within the shorter
        // one.
        const int count = std::min(SDL_GetNumVideoDisplays(), static_cast<int>(Monitors::GetMonitorCount()));
        for (int display = 0; display < count; ++display)
        {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(display, &bounds) != 0)
                continue;
            const int64_t area = OverlapArea(windowRect, bounds);
            // Strictly greater, so a window split evenly between two displays goes to the lower
            // index, and one that touches none keeps 0.
            if (area > largest)
            {
                largest = area;
                found = display;
            }
        }
    }
    VEL_LOG(kLogInfo, "FindDisplayIndex returned: %d", found);
    return found;
}

void UpdateWindowPosition()
{
    if (AppWindow* window = GetAppWindow())
        window->GetPosition(ConfigOptions::RealWindowX, ConfigOptions::RealWindowY);
    if (CalyxMainApp::sAppInitialized && App::Exists())
        App::Instance()->LockCursorToWindow();
}

void GetWindowPositionOnMonitor(int32_t& x, int32_t& y)
{
    int32_t windowX = 0;
    int32_t windowY = 0;
    if (AppWindow* window = GetAppWindow())
        window->GetPosition(windowX, windowY);
    // A window at 2020,50 on a display that starts at 1920,0 turns the point 0,0 into 100,50.
    const int32_t screenX = windowX + x;
    const int32_t screenY = windowY + y;
    SDL_Rect bounds;
    DisplayAtPoint(screenX, screenY, bounds);
    x = screenX - bounds.x;
    y = screenY - bounds.y;
}

void SetWindowSize(uint32_t width, uint32_t height)
{
    AppWindow* window = GetAppWindow();
    if (window == nullptr)
        return;
    // A full-screen window takes a new size only as a window.
    const bool fullScreen = window->IsFullScreen();
    if (fullScreen)
        window->SetFullScreen(false);
    window->SetSize(width, height);
    // Stored before full screen is entered again, so that the saved position is that of the window
    // and not of the full-screen surface.
    StorePositionOnMonitor();
    if (fullScreen)
        window->SetFullScreen(true);
    // GetAppWindow returned a window, so sCalyxMainApp is not null here. The settings get the new
    // size before OnResize, which is passed none.
    sCalyxMainApp->mSettings.mWidth = static_cast<int32_t>(width);
    sCalyxMainApp->mSettings.mHeight = static_cast<int32_t>(height);
    sCalyxMainApp->OnResize();
}

void SetWindowIcons()
{
}

int32_t GetDisplayWidth()
{
    const MonitorDesc* monitor = GetDisplayIndexMonitor();
    return monitor ? static_cast<int32_t>(monitor->mDefaultResolution.mWidth) : ConfigOptions::X;
}

int32_t GetDisplayHeight()
{
    const MonitorDesc* monitor = GetDisplayIndexMonitor();
    return monitor ? static_cast<int32_t>(monitor->mDefaultResolution.mHeight) : ConfigOptions::Y;
}

}  // namespace vel
