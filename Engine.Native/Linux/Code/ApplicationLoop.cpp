/*
 * Takes an IApp through window creation, Init and Load, runs its frames, then calls Unload and
 * Exit. Each frame drains SDL's queue through PumpAppEvents, which folds SDL's quit event and the
 * polled quit signal into one answer. The two handlers and the fixed frame time are file-wide
 * variables without locks, read afresh at each use, so a change takes effect from the next event
 * or frame.
 */
#include "Linux/Code/ApplicationLoop.h"

#include "Linux/Code/AppWindow.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>

namespace vel
{
namespace
{
constexpr int32_t kFallbackWidth = 1280;
constexpr int32_t kFallbackHeight = 720;

AppEventHandler sEventHandler = nullptr;
AppFrameHandler sFrameHandler = nullptr;
float sFixedFrameTime = 0.0f;

WindowSettings MakeWindowSettings(IApp& app)
{
    const AppSettings& settings = app.mSettings;
    WindowSettings window;
    window.mTitle = app.GetName();
    window.mX = settings.mWindowX;
    window.mY = settings.mWindowY;
    // Tested before the cast, since -1 would become 4294967295. Each side falls back alone: 1920
    // by 0 gives 1920 by 720.
    window.mWidth = static_cast<uint32_t>(settings.mWidth > 0 ? settings.mWidth : kFallbackWidth);
    window.mHeight = static_cast<uint32_t>(settings.mHeight > 0 ? settings.mHeight : kFallbackHeight);
    window.mFullScreen = settings.mFullScreen;
    window.mBorderless = settings.mBorderless;
    window.mResizable = settings.mResizable;
    window.mCentered = settings.mCentered;
    return window;
}

float SecondsBetween(uint64_t earlierUs, uint64_t laterUs)
{
    // The subtraction is unsigned, so `laterUs` must not precede `earlierUs`. 16667 us gives
    // 0.016667.
    return static_cast<float>(static_cast<double>(laterUs - earlierUs) / 1000000.0);
}

void LogQuitSignalOnce()
{
    static bool sLogged = false;
    if (!sLogged)
        VEL_LOG(kLogInfo, "Quit requested by signal %d", QuitSignals::GetQuitSignal());
    sLogged = true;
}
}  // namespace

float ClampFrameTime(float seconds)
{
    // Exactly 0.15 passes unchanged; 0.2 becomes 0.05.
    return seconds > kLongFrameSeconds ? kLongFrameStandInSeconds : seconds;
}

void SetAppEventHandler(AppEventHandler handler)
{
    sEventHandler = handler;
}

void SetAppFrameHandler(AppFrameHandler handler)
{
    sFrameHandler = handler;
}

void SetFixedFrameTime(float seconds)
{
    sFixedFrameTime = seconds > 0.0f ? seconds : 0.0f;
}

bool PumpNextAppEvent(bool& quit)
{
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0)
        return false;
    if (sEventHandler)
        sEventHandler(event);
    // `quit` is set but never cleared here, so the caller starts it at false and a quit survives
    // the events drained after it.
    if (event.type == SDL_QUIT)
        quit = true;
    // The pump owns a drop's path: the handler only reads it.
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT)
        SDL_free(event.drop.file);
    return true;
}

bool PumpAppEvents()
{
    bool quit = false;
    while (PumpNextAppEvent(quit))
    {
    }
    bool running = !quit;
    // Checked even when no event was pending, as a signal need not leave one in SDL's queue.
    if (QuitSignals::IsQuitRequested())
    {
        LogQuitSignalOnce();
        running = false;
    }
    return running;
}

int RunApplicationLoop(IApp* app)
{
    uint64_t startUs = Clock::GetTimeUs();
    AppWindow window;
    if (!app->mSettings.mExternalWindow)
    {
        if (!window.Create(MakeWindowSettings(*app)))
            return 1;
        // The window is a local of this function, so the failed starts below clear this pointer
        // before returning.
        app->mWindow = &window;
    }

    // A failed start keeps the object (its owner frees it) but not the window. A quit signal that
    // comes during Init makes its waits give up; once Init is through, the run goes straight to its
    // orderly end.
    if (!app->Init())
    {
        const bool quit = QuitSignals::IsQuitRequested();
        if (quit)
            LogQuitSignalOnce();
        app->mWindow = nullptr;
        return quit ? kStartEndedByQuit : 1;
    }
    app->mSettings.mInitialized = true;
    // A quit already requested skips Load; the first pump then ends the loop before any Update,
    // and Unload and Exit still run.
    if (!QuitSignals::IsQuitRequested() && !app->Load())
    {
        app->mWindow = nullptr;
        return QuitSignals::IsQuitRequested() ? kStartEndedByQuit : 1;
    }
    VEL_LOG(kLogInfo, "Application Init+Load %f", SecondsBetween(startUs, Clock::GetTimeUs()));

    // Restarted here so the first frame does not count the time spent in Init and Load.
    uint64_t lastUs = Clock::GetTimeUs();
    for (;;)
    {
        uint64_t nowUs = Clock::GetTimeUs();
        float deltaTime = sFixedFrameTime > 0.0f ? sFixedFrameTime : ClampFrameTime(SecondsBetween(lastUs, nowUs));
        // Moved on before the minimised check, so time spent minimised does not pile up into the
        // first frame after restoring.
        lastUs = nowUs;
        if (!PumpAppEvents() || app->mSettings.mQuit)
            break;
        if (window.IsOpen() && window.IsMinimised())
        {
            Thread::Sleep(1);
            continue;
        }
        app->Update(deltaTime);
        app->Draw();
        if (sFrameHandler)
            sFrameHandler(*app);
    }

    // The window outlives both calls, so the application can still use it while shutting down.
    app->Unload();
    app->Exit();
    window.Destroy();
    return 0;
}

}  // namespace vel
