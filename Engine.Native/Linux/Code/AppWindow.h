#pragma once
// The game window: an SDL window made for OpenGL drawing (the GPU layer creates its context on
// it). Creating the first window starts SDL's video subsystem and destroying it stops it again.
// Main thread only, like every SDL window call.
#include "Code/Helpers/Rectangle.h"

#include <cstdint>

struct SDL_Window;

namespace vel
{

struct WindowSettings
{
    const char* mTitle = "";
    int32_t mX = 0;  // ignored when centred
    int32_t mY = 0;
    uint32_t mWidth = 1280;
    uint32_t mHeight = 720;
    bool mFullScreen = false;  // desktop full screen, at the display's own mode
    bool mBorderless = false;
    bool mResizable = false;
    bool mCentered = false;
    bool mHidden = false;
};

class AppWindow
{
public:
    AppWindow() = default;
    ~AppWindow() { Destroy(); }
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // False, after an error line, when SDL cannot start its video subsystem or make the window. A
    // window larger than its display opens fitted inside it (FitInsideDisplay).
    bool Create(const WindowSettings& settings);
    void Destroy();
    bool IsOpen() const { return mWindow != nullptr; }
    SDL_Window* GetSdlWindow() const { return mWindow; }

    // The drawable area in pixels; 0 x 0 when there is no window.
    void GetClientSize(uint32_t& width, uint32_t& height) const;
    void GetPosition(int32_t& x, int32_t& y) const;
    void SetSize(uint32_t width, uint32_t height);
    bool IsMinimised() const;
    bool IsFullScreen() const;
    // Desktop full screen on or off. Leaving it puts the window back where and at the size it was
    // before (a window made full screen: at the size it was asked for), fitted inside its display.
    // False, after an error line, when SDL refuses; the window keeps its state.
    bool SetFullScreen(bool fullScreen);
    void SetBorderless(bool borderless);

private:
    // Remembers the window's place and spreads it over its display.
    void CoverDisplay();
    void RestoreWindowedPlace();
    // A window larger than its display's usable area is shrunk to fit it, its aspect kept, and
    // centred there; the kept settings are the caller's. Nothing in full screen, and nothing on
    // SDL's offscreen driver, whose display limits no window.
    void FitInsideDisplay();

    SDL_Window* mWindow = nullptr;
    Rectangle mWindowedPlace;
};

}  // namespace vel
