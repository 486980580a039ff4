#include "Linux/Code/AppWindowProc.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/AppWindow.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/HandleDropFile.h"
#include "Linux/Code/WindowHelpers.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Monitors.h"

#include <SDL2/SDL.h>

namespace vel
{

bool sBugReportSubmitted = false;

namespace
{
constexpr MouseButtonCode kLeftMouseButton = 0;

// Inside a drop's begin and complete events; whether its first file was handed on.
bool sInDrop = false;
bool sDropHandled = false;

bool IsAppInitialized()
{
    return CalyxMainApp::sAppInitialized && App::Exists();
}

bool IsWindowFullScreen()
{
    return sCalyxMainApp != nullptr && sCalyxMainApp->mWindow != nullptr && sCalyxMainApp->mWindow->IsFullScreen();
}

void RecordDisplayIndex()
{
    ConfigOptions::DisplayIndex = FindDisplayIndex();
    if (sCalyxMainApp)
        sCalyxMainApp->mSettings.mMonitorIndex = ConfigOptions::DisplayIndex;
}

SDL_Rect GetDisplayIndexBounds()
{
    SDL_Rect bounds = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(ConfigOptions::DisplayIndex, &bounds) != 0)
        bounds = SDL_Rect{0, 0, 0, 0};
    return bounds;
}

void OnFocusGained()
{
    // The screen saver stays off while the game has the focus.
    SDL_DisableScreenSaver();
    if (!IsAppInitialized())
        return;
    VEL_LOG(kLogInfo, "Window Active");
    // A click that activates the window is still held when the focus arrives.
    const bool leftButtonHeld = MouseHandler().IsButtonDown(kLeftMouseButton);
    if (ConfigOptions::EditingMode)
        LiveEditor::OnWindowActivated(leftButtonHeld);
    App::Instance()->mHasFocus = true;
    if (!leftButtonHeld)
        UpdateWindowPosition();
}

void OnFocusLost()
{
    if (!ConfigOptions::DisableScreenSaver)
        SDL_EnableScreenSaver();
    if (IsAppInitialized())
    {
        VEL_LOG(kLogInfo, "Window Inactive");
        if (ConfigOptions::EditingMode)
            LiveEditor::OnWindowDeactivated();
        App* app = App::Instance();
        app->mHasFocus = false;
        app->LockCursorToWindow();
    }
    if (IsWindowFullScreen())
        SDL_MinimizeWindow(sCalyxMainApp->mWindow->GetSdlWindow());
}

void OnCloseRequested()
{
    // Before the App exists nothing needs saving: the close ends the loop.
    if (!App::Exists())
    {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    if (!ConfigOptions::AllowHardQuit && !PauseScreen::IsValidCheckpoint())
        return;
    LiveEditor::AttemptLeave([] {
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        if (App::Exists())
            App::Instance()->Quit();
    });
}

void OnWindowMoved()
{
    if (!App::Exists() || App::Instance()->mFullscreen)
        return;
    RecordDisplayIndex();
    UpdateWindowPosition();
    if (!IsAppInitialized())
        return;
    int32_t x = 0;
    int32_t y = 0;
    GetWindowPositionOnMonitor(x, y);
    if (x != ConfigOptions::WindowX || y != ConfigOptions::WindowY)
    {
        ConfigOptions::WindowX = x;
        ConfigOptions::WindowY = y;
    }
}

// A window resized by the user becomes a resolution change, so the game area and its render targets
// follow it; the sizes the game sets itself already equal X and Y. A full-screen window's size
// events change nothing: the switch into full screen sizes the game itself, and a resolution
// chosen there is drawn at its size and fitted to the screen.
void OnWindowResized(int32_t width, int32_t height)
{
    if (!App::Exists() || IsWindowFullScreen() || App::Instance()->mFullscreen)
        return;
    if (width == ConfigOptions::X && height == ConfigOptions::Y)
        return;
    App::Instance()->SetResolution(width, height);
}

// The monitors changed (added, removed, rearranged or resized): a full-screen game follows its
// monitor's new size.
void OnDisplayChanged()
{
    if (!App::Exists() || !App::Instance()->mFullscreen)
        return;
    const SDL_Rect before = GetDisplayIndexBounds();
    Monitors::ClearMonitorInfo();
    Monitors::CollectMonitorInfo();
    Resolution::RefreshMonitorModes();
    RecordDisplayIndex();
    UpdateWindowPosition();
    const SDL_Rect after = GetDisplayIndexBounds();
    if (!SDL_RectEquals(&before, &after))
        App::Instance()->SetResolution(after.w, after.h);
}

// Alt+Enter flips the full-screen option and the App's wish; the platform application switches
// the window on its next update.
void OnKeyDown(const SDL_KeyboardEvent& key)
{
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    if (!enter || (key.keysym.mod & KMOD_ALT) == 0 || key.repeat != 0 || !App::Exists())
        return;
    ConfigOptions::FullScreen = !ConfigOptions::FullScreen;
    App::Instance()->SetFullscreen(ConfigOptions::FullScreen);
}

void OnBugReporterStatus(int32_t status)
{
    switch (status)
    {
    case kBugReportSubmitted:
        sBugReportSubmitted = true;
        break;
    case kBugReportCreateIssueFailed:
        VEL_LOG(kLogError, "Reportix.exe bug submission failed with: CreateIssueFailed. Check the Reportix log "
                           "file for more details");
        break;
    case kBugReportWorkerFailed:
        VEL_LOG(kLogError, "Reportix.exe bug submission failed with: WorkerFailed. Check the Reportix log file "
                           "for more details");
        break;
    default:
        break;
    }
}

void OnWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        OnFocusGained();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        OnFocusLost();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        OnCloseRequested();
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        OnWindowMoved();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnWindowResized(window.data1, window.data2);
        break;
    default:
        break;
    }
}
}  // namespace

void InstallAppWindowProc()
{
    // A close must reach the window procedure's gate instead of ending the loop.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    SetAppEventHandler(&AppWindowProc);
}

uint32_t GetBugReporterEventType()
{
    static const uint32_t sType = SDL_RegisterEvents(1);
    return sType;
}

void HandleDropFileProc(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_DROPBEGIN:
        sInDrop = true;
        sDropHandled = false;
        break;
    case SDL_DROPCOMPLETE:
        sInDrop = false;
        sDropHandled = false;
        break;
    case SDL_DROPFILE:
        if (!sDropHandled && event.drop.file != nullptr)
            HandleDropFile(event.drop.file);
        sDropHandled = sInDrop;
        break;
    default:
        break;
    }
}

void AppWindowProc(const SDL_Event& event)
{
    DebugGui2::ProcessEvent(event);
    ForwardInputEvent(event);
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        OnKeyDown(event.key);
        break;
    case SDL_DISPLAYEVENT:
        OnDisplayChanged();
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
        HandleDropFileProc(event);
        break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
        AudioEngine::OnDeviceEvent(event.type, event.adevice.which, event.adevice.iscapture != 0);
        break;
    default:
        if (event.type == GetBugReporterEventType())
            OnBugReporterStatus(event.user.code);
        break;
    }
}

}  // namespace vel
