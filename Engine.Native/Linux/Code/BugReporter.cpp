#include "Linux/Code/BugReporter.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/AppWindowProc.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/BugReportVariables.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/PlatformIdentity.h"
#include "Linux/Code/QuitSignals.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/ChildEnvironment.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Process.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <fcntl.h>
#include <lua.h>
#include <poll.h>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr const char* kThankYouTextKey = "BugReportThankYouMessage";

const char* StoreVariable(LaunchPlatform platform)
{
    switch (platform)
    {
    case kLaunchPlatformSteam:
        return "Steam";
    case kLaunchPlatformEpic:
        return "EGS";
    default:
        return "UnknownStore";
    }
}

// The scripts' global tables, read raw so no script code runs; a missing table or field reads as
// empty. Main thread only, like the script state.
class ScriptStateReader
{
public:
    explicit ScriptStateReader(lua_State* state) : mState(state), mTop(state ? lua_gettop(state) : 0) {}
    ~ScriptStateReader()
    {
        if (mState)
            lua_settop(mState, mTop);
    }
    ScriptStateReader(const ScriptStateReader&) = delete;
    ScriptStateReader& operator=(const ScriptStateReader&) = delete;

    // Pushes the global table `name` (nil when it is not a table) and returns its stack index.
    int PushGlobalTable(const char* name)
    {
        lua_getglobal(mState, name);
        return TableOrNil();
    }
    // Pushes the field `name` of the table at `index` when it is a table, else nil.
    int PushFieldTable(int index, const char* name)
    {
        PushField(index, name);
        return TableOrNil();
    }
    // The field `name` of the table at `index` as text: strings and numbers, else empty.
    std::string FieldText(int index, const char* name)
    {
        PushField(index, name);
        std::string text = ValueText(-1);
        lua_pop(mState, 1);
        return text;
    }
    std::string ValueText(int index) const
    {
        const int type = lua_type(mState, index);
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
            return {};
        // A number is converted on a copy, so a key under a table walk stays a number.
        lua_pushvalue(mState, index);
        size_t length = 0;
        const char* text = lua_tolstring(mState, -1, &length);
        std::string result(text, length);
        lua_pop(mState, 1);
        return result;
    }
    bool IsTable(int index) const { return lua_type(mState, index) == LUA_TTABLE; }
    lua_State* State() const { return mState; }

private:
    void PushField(int index, const char* name)
    {
        if (IsTable(index))
        {
            lua_pushstring(mState, name);
            lua_rawget(mState, index < 0 ? index - 1 : index);
        }
        else
        {
            lua_pushnil(mState);
        }
    }
    int TableOrNil()
    {
        if (!IsTable(-1))
        {
            lua_pop(mState, 1);
            lua_pushnil(mState);
        }
        return lua_gettop(mState);
    }

    lua_State* mState;
    int mTop;
};

void SetScriptStateVariables(ChildEnvironment& environment)
{
    std::string screens;
    std::string enemies;
    std::string headline;
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state)
    {
        ScriptStateReader reader(state);
        const int activeScreens = reader.PushGlobalTable("ActiveScreens");
        if (reader.IsTable(activeScreens))
        {
            lua_pushnil(state);
            while (lua_next(state, activeScreens) != 0)
            {
                lua_pop(state, 1);
                screens += reader.ValueText(-1) + "\n";
            }
        }
        const int activeEnemies = reader.PushGlobalTable("ActiveEnemies");
        if (reader.IsTable(activeEnemies))
        {
            lua_pushnil(state);
            while (lua_next(state, activeEnemies) != 0)
            {
                const std::string name = reader.FieldText(-1, "Name");
                if (!name.empty())
                    enemies += name + "\n";
                lua_pop(state, 1);
            }
        }
        const int run = reader.PushGlobalTable("CurrentRun");
        const int gameState = reader.PushGlobalTable("GameState");
        const int room = reader.PushFieldTable(run, "CurrentRoom");
        const int encounter = reader.PushFieldTable(room, "Encounter");
        const std::string mapName = World::GetCurrentMapName();
        const std::string roomName = reader.FieldText(room, "Name");
        if (mapName != roomName)
            headline = mapName + "\n";
        else
            headline = roomName + "\n" + reader.FieldText(encounter, "Name") + "\n" +
                       reader.FieldText(gameState, "PrimaryWeaponName") + "\n";
    }
    else
    {
        // No script state: every table reads as empty, and the map name stands alone.
        headline = World::GetCurrentMapName() + "\n";
    }
    environment.Set("ActiveScreens", screens);
    environment.Set("ActiveEnemies", enemies);
    environment.Set("HeadlineSaveInfo", headline);
}

// Hands each status byte the reporter wrote to the window procedure as the status event. False
// once the reporter closed its end and every byte was read.
bool ForwardStatus(int statusFd)
{
    uint8_t bytes[16];
    const ssize_t count = read(statusFd, bytes, sizeof(bytes));
    for (ssize_t i = 0; i < count; ++i)
    {
        SDL_Event event = {};
        event.type = GetBugReporterEventType();
        event.user.code = bytes[i];
        // Without SDL's event queue the event goes straight to the window procedure.
        if (SDL_PushEvent(&event) != 1)
            AppWindowProc(event);
    }
    return count > 0 || (count < 0 && errno == EINTR);
}

// Waits one slice for the reporter's status, or without one for its end (true when it ended). The
// descriptor is closed (-1) once it is used up.
bool WaitForStatus(int& statusFd, pid_t pid)
{
    if (statusFd < 0)
    {
        int exitCode = 0;
        return Process::WaitForExit(pid, kReporterWaitSliceMs, exitCode);
    }
    pollfd readable = {statusFd, POLLIN, 0};
    if (poll(&readable, 1, kReporterWaitSliceMs) > 0 && !ForwardStatus(statusFd))
    {
        close(statusFd);
        statusFd = -1;
    }
    return false;
}

void OpenThankYouDialog()
{
    if (!ConfigOptions::SubmitBugsToJira || !App::Exists())
        return;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    if (!screens)
        return;
    GameScreen* top = screens->GetTopMenuScreen(false);
    if (top && top->GetType() == LaunchScreen::kType)
        return;
    screens->PushScreen(VEL_NEW(MessageDialog, *screens, kThankYouTextKey));
}

// Dispatches every pending window event, each followed by one frame of no elapsed time.
void PumpWhileWaiting(BugReportInfo& report, bool& quit)
{
    while (PumpNextAppEvent(quit))
    {
        // Cleared on both sides of the frame, so the frame's own bug-report check never launches
        // this report a second time.
        report.pending = false;
        if (App::Exists())
            App::Instance()->UpdateAndDraw(0.0f);
        report.pending = false;
    }
}
}  // namespace

std::string GetBugReporterFolder()
{
    return FileSystem::GetResourceDirectory(kResourceDebug);
}

std::string GetBugReporterPath()
{
    return FileSystem::JoinPath(GetBugReporterFolder(), kBugReporterProgram);
}

void SetBugReportVariables(const BugReportInfo& report, ChildEnvironment& environment)
{
    const bool scriptCrashed = ScriptManager::HasCrashed.load();
    const std::string maxLogSize = std::to_string(ConfigOptions::BasecampMaxLogSize);
    const std::string userName = GetPlatformUserName();
    BugReportExtras extras;
    extras.mMaxLogSize = maxLogSize.c_str();
    extras.mScriptCrashed = scriptCrashed;
    extras.mAutoSubmit = ConfigOptions::AutoSubmitBugs;
    extras.mUserName = userName.c_str();
    extras.mLanguage = Language::sCurrent.mCode.c_str();
    if (sCalyxMainApp)
    {
        extras.mHasPlatform = true;
        extras.mStore = StoreVariable(sCalyxMainApp->mLaunchPlatform);
        extras.mScriptsModified = sCalyxMainApp->mScriptsModified;
        extras.mPackagesModified = sCalyxMainApp->mPackagesModified;
    }
    SetBugReportRecordVariables(report, extras, environment);
    if (scriptCrashed)
    {
        // A crashed script state is not read; values from the process's own environment must not
        // pass for it either.
        environment.Remove("ActiveScreens");
        environment.Remove("ActiveEnemies");
        environment.Remove("HeadlineSaveInfo");
    }
    else
    {
        SetScriptStateVariables(environment);
    }
}

void LaunchBugReporter(BugReportInfo& report)
{
    SDL_Window* window = GetServiceWindow();
    // The reporter's window must be able to come to the front.
    if (window)
        SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);

    ChildEnvironment environment;
    SetBugReportVariables(report, environment);
    int status[2] = {-1, -1};
    if (pipe2(status, O_CLOEXEC) == 0)
        environment.Set(kReporterStatusFdVariable, std::to_string(Process::kChildStatusFd));
    else
        environment.Remove(kReporterStatusFdVariable);

    const std::string program = GetBugReporterPath();
    const std::string folder = GetBugReporterFolder();
    const char* arguments[] = {kReportBugMode};
    Process::StartOptions options;
    options.mEnvironment = environment.Data();
    options.mWorkingDirectory = folder.c_str();
    options.mStatusFd = status[1];
    const pid_t pid = Process::Start(program.c_str(), arguments, 1, options);
    if (status[1] >= 0)
        close(status[1]);
    if (pid < 0)
    {
        LogLastWin32Error();
        if (status[0] >= 0)
            close(status[0]);
        return;
    }

    sBugReportSubmitted = false;
    // Status bytes are read before the end is checked, so a reporter that files its report and
    // ends at once is still heard.
    int statusFd = status[0];
    bool ended = false;
    bool quit = false;
    int exitCode = 0;
    while (!ended)
    {
        // The reporter is left to finish on its own when the game is asked to quit.
        if (QuitSignals::IsQuitRequested())
        {
            VEL_LOG(kLogInfo, "No longer waiting for the bug reporter: the game is quitting");
            break;
        }
        ended = WaitForStatus(statusFd, pid);
        PumpWhileWaiting(report, quit);
        if (sBugReportSubmitted)
        {
            OpenThankYouDialog();
            break;
        }
        ended = ended || Process::WaitForExit(pid, 0, exitCode);
    }
    if (!ended)
        Process::ReapInBackground(pid);
    if (statusFd >= 0)
        close(statusFd);
    // A quit request seen while waiting is left for the application loop.
    if (quit)
    {
        SDL_Event event = {};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
    if (ConfigOptions::FullScreen && window)
        SDL_RestoreWindow(window);
}

}  // namespace vel
