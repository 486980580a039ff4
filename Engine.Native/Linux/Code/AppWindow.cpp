#include "Linux/Code/AppWindow.h"

#include "Linux/Code/DisplayModeChoice.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace vel
{
namespace
{
// SDL loads the GL driver library with the first OpenGL window and unloads it after the last.
// Keeping it loaded for the life of the process spares a reload for the next window and keeps
// the driver's own allocations attributable to it for leak checkers, which cannot name a module
// that is gone.
void KeepGlDriverLoaded()
{
    static std::once_flag sOnce;
    std::call_once(sOnce, [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool glx = driver && strcmp(driver, "x11") == 0 && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
        const char* library = glx ? "libGL.so.1" : "libEGL.so.1";
        if (!dlopen(library, RTLD_NOW | RTLD_NODELETE))
            VEL_LOG(kLogWarning, "Could not keep %s loaded: %s", library, dlerror());
    });
}

// Xlib ends the process when the display connection breaks, by default with exit() from whichever
// thread noticed, while that thread still holds the display lock. Static destructors then wait for
// the render thread, which waits for that same lock inside the buffer swap: the process would
// never end. The process ends at once instead; log lines are already written out line by line.
int EndProcessOnDisplayLoss(void*)
{
    static constexpr char kMessage[] = "The display connection was lost; the program ends.\n";
    ssize_t written = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    (void)written;
    _exit(1);
}

void HandleDisplayLoss()
{
    static std::once_flag sOnce;
    std::call_once(sOnce, [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || strcmp(driver, "x11") != 0)
            return;
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        using IoErrorHandler = int (*)(void*);
        using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
        auto setHandler = xlib ? reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
        if (setHandler)
            setHandler(EndProcessOnDisplayLoss);
        else
            VEL_LOG(kLogWarning, "Could not take over the display-loss handler: %s", xlib ? dlerror() : "no Xlib");
    });
}
}  // namespace

bool AppWindow::Create(const WindowSettings& settings)
{
    Destroy();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        VEL_LOG(kLogError, "Could not start the video subsystem: %s", SDL_GetError());
        return false;
    }
    KeepGlDriverLoaded();
    // The GPU layer draws into images of its own and copies each finished one into the window,
    // so the window's buffer needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.mFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.mBorderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (settings.mResizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.mHidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int x = settings.mCentered ? SDL_WINDOWPOS_CENTERED : settings.mX;
    int y = settings.mCentered ? SDL_WINDOWPOS_CENTERED : settings.mY;
    mWindow = SDL_CreateWindow(settings.mTitle ? settings.mTitle : "", x, y, static_cast<int>(settings.mWidth),
                               static_cast<int>(settings.mHeight), flags);
    if (!mWindow)
    {
        VEL_LOG(kLogError, "Could not create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    HandleDisplayLoss();
    // A window made full screen comes back out of it at the size it was asked for.
    if (settings.mFullScreen)
        mWindowedPlace = Rectangle(x, y, static_cast<int32_t>(settings.mWidth), static_cast<int32_t>(settings.mHeight));
    FitInsideDisplay();
    return true;
}

void AppWindow::Destroy()
{
    if (!mWindow)
        return;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    mWindowedPlace = Rectangle();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void AppWindow::GetClientSize(uint32_t& width, uint32_t& height) const
{
    int w = 0;
    int h = 0;
    if (mWindow)
        SDL_GL_GetDrawableSize(mWindow, &w, &h);
    width = static_cast<uint32_t>(w > 0 ? w : 0);
    height = static_cast<uint32_t>(h > 0 ? h : 0);
}

void AppWindow::GetPosition(int32_t& x, int32_t& y) const
{
    int wx = 0;
    int wy = 0;
    if (mWindow)
        SDL_GetWindowPosition(mWindow, &wx, &wy);
    x = wx;
    y = wy;
}

void AppWindow::SetSize(uint32_t width, uint32_t height)
{
    if (mWindow)
        SDL_SetWindowSize(mWindow, static_cast<int>(width), static_cast<int>(height));
}

bool AppWindow::IsMinimised() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED);
}

bool AppWindow::IsFullScreen() const
{
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN);
}

bool AppWindow::SetFullScreen(bool fullScreen)
{
    if (!mWindow)
        return false;
    if (fullScreen == IsFullScreen())
        return true;
    if (fullScreen)
        CoverDisplay();
    if (SDL_SetWindowFullscreen(mWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        VEL_LOG(kLogError, "Could not switch full screen: %s", SDL_GetError());
        if (fullScreen)
            RestoreWindowedPlace();
        return false;
    }
    if (!fullScreen)
    {
        RestoreWindowedPlace();
        FitInsideDisplay();
    }
    return true;
}

void AppWindow::CoverDisplay()
{
    SDL_GetWindowPosition(mWindow, &mWindowedPlace.x, &mWindowedPlace.y);
    SDL_GetWindowSize(mWindow, &mWindowedPlace.width, &mWindowedPlace.height);
    // Full screen is a request to the window manager; without one nothing moves or sizes the
    // window, while SDL takes it to have the display's size. Covering the display as a window
    // first makes both agree either way.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return;
    SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mWindow, bounds.w, bounds.h);
}

void AppWindow::RestoreWindowedPlace()
{
    if (mWindowedPlace.width <= 0 || mWindowedPlace.height <= 0)
        return;
    SDL_SetWindowSize(mWindow, mWindowedPlace.width, mWindowedPlace.height);
    SDL_SetWindowPosition(mWindow, mWindowedPlace.x, mWindowedPlace.y);
}

void AppWindow::FitInsideDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsFullScreen() || driver == nullptr || std::strcmp(driver, "offscreen") == 0)
        return;
    SDL_Rect area;
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(mWindow, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    const DisplayMode wanted = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    const DisplayMode fitted =
        FitInside(wanted, DisplayMode{static_cast<uint32_t>(area.w), static_cast<uint32_t>(area.h)});
    if (fitted == wanted)
        return;
    VEL_LOG(kLogInfo, "A window of %dx%d is larger than its display's %dx%d: fitted to %ux%u", width, height, area.w,
            area.h, fitted.mWidth, fitted.mHeight);
    SDL_SetWindowSize(mWindow, static_cast<int>(fitted.mWidth), static_cast<int>(fitted.mHeight));
    SDL_SetWindowPosition(mWindow, area.x + (area.w - static_cast<int>(fitted.mWidth)) / 2,
                          area.y + (area.h - static_cast<int>(fitted.mHeight)) / 2);
}

void AppWindow::SetBorderless(bool borderless)
{
    if (mWindow)
        SDL_SetWindowBordered(mWindow, borderless ? SDL_FALSE : SDL_TRUE);
}

}  // namespace vel
