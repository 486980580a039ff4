// GameRun [--content DIR] [--size WxH] [--fixed-frames] [--option K=V]... --script FILE
//         [-- GAME ARGUMENTS...]
//
// Runs the game program itself (its start-up, window and main loop, as Orvane2's main runs them)
// on the build's Content folder (or DIR) in a window of WxH (default 640x360): a real one when a
// display is there (Xvfb), else on SDL's offscreen driver. Each --option becomes "-K=V" on the
// game's command line, before the GAME ARGUMENTS. Between frames of the main loop FILE plays, one
// line at a time; input takes the game's own road (SDL's event queue, a virtual game controller).
// "update" below is the screen manager's update count; waits and input count updates, not frames.
//
//   wait SCREEN [N]     until a screen of that name is on the stack, at most N updates (default
//                       1200), else "timeout SCREEN" and status 1
//   wait world [N]      until the world's frame count is above 0, likewise ("timeout world")
//   wait map NAME [N]   until the map NAME is loaded and its world has stepped ("timeout NAME")
//   step N              N updates
//   key NAME            a key pressed and released (names as the debug keys name them); keydown
//   keydown NAME        and keyup send one half. Each input line ends once an update has read it.
//                       A modifier held down (keydown LeftAlt) goes with the keys that follow.
//   keyup NAME
//   pad BUTTON          a press and release on a virtual game controller: A, B, X, Y, Back, Guide,
//                       Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DPadUp,
//                       DPadDown, DPadLeft, DPadRight
//   mouse X Y           the mouse moved to (X, Y) of the 1920x1080 design space
//   click X Y [right]   moved there, then the left (or right) button pressed and released
//   press X Y [right]   moved there, then the button pressed only (held until "release"); release
//   release X Y [right] moves there and lets it go
//   option K=V          an option set by name
//   lua CODE            CODE run in the game's script state
//   speak CUE           the player's speech says CUE, with subtitles
//   shot PATH           the next presented frame read back, written as PNG: "shot <path> <w> <h>"
//   texts               the text runs of the next drawn frame: "text <x> <y> «<text>»"
//   imgui               "imgui-window «<name>» <x> <y> <w> <h>" per ImGui window of the last
//                       frame (window pixels) and "imgui-draw <lists> <vertices>" of its draw data
//   probe X Y           "pixel <x> <y> = <r> <g> <b> <a>" of the last shot at (X, Y) ...
//   probe window NAME   ... or at the centre of the ImGui window NAME where it was last drawn
//                       (also once it is closed)
//   probe thing ID      ... or where the thing ID stands on screen now (the camera's mapping of its
//                       location; the shot was read at most three updates before)
//   lit X Y W H [LEVEL] "lit <n> of <total>": how many pixels of the last shot inside that box of
//                       the design space are bright (a channel at LEVEL or more; 128 without one)
//   world               "world <update> frames <frame count> running <0|1>"
//   report CODE [FILE]  the error CODE about FILE queued with the screen manager, as a failed save
//                       or load queues it; its dialog opens in the next update
//   clock               "clock <update> <milliseconds since the run started>"
//   cursor              "cursor <update> kind <n> focus <name>": the mouse cursor's kind and the
//                       top menu's focused component (its data name, "-" for none)
//   open SCREEN         pushes a front-end screen no menu of the demo opens yet: AboutScreen (beside
//                       the top menu screen, its owner) or GameStartScreen; or UnsavedChangesDialog,
//                       the live editor's three-way question before it leaves edits, without its
//                       answers' actions
//   frames N            lets N frames be presented on the real main loop, then prints
//                       "frames N mean <ms> p95 <ms> render <ms>": the main loop's frame time (from
//                       one pass that drew a frame to the next) over those frames, its 95th percentile, and the render
//                       thread's time per rendered frame
//   passes N            the GPU pass timer on for N presented frames, then per section, largest
//                       first, "pass «<target>» «<shader>» <ms> <sections>": its time and how often
//                       it began, per frame (the shader named by its effect; "-" for a target's
//                       clears, the resolves into it and the copies out of it), and
//                       "passes N total <ms>"; the finishes between sections slow those frames
//   quit                the game asked to close (as its window's close button does)
//   kill                once the load task threads are idle (a queued save has reached the disk),
//                       the game killed with SIGKILL, as a crash kills it: nothing is cleaned up,
//                       closed or saved on the way out
//
// Printed as it happens: "stack <update> <names top-down>" whenever the screen stack changes and
// "ASSERT <message>" per failed check. The run ends after "quit" or the last line; the status is
// then the game's own (0), 1 after a timeout or a failed line, 2 for bad arguments or script lines.
// Empty lines and lines starting with '#' are skipped.
//
// With --fixed-frames every frame of the main loop advances the game by 1/60 s, however long it
// took: the same script then plays the same game whatever the machine's speed (the world's steps
// follow the updates, not the wall clock).
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/PerfDash.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"
#include "Code/GUI/ScreenManager/Screens/GameStartScreen.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProgressManager.h"
#include "Code/RenderThread.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/AppWindow.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Gpu/GpuPassTimer.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include "../Common/AssertLines.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kDefaultWaitUpdates = 1200;
constexpr float kDesignWidth = 1920.0f;
constexpr float kDesignHeight = 1080.0f;
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
constexpr int kVirtualPadButtons = 16;
constexpr uint16_t kVirtualPadVendor = 0x045E;
constexpr uint16_t kVirtualPadProduct = 0x028E;

struct ScriptLine
{
    int mNumber = 0;
    std::vector<std::string> mWords;  // the verb first
    std::string mRest;                // the text after the verb
};

enum class Progress
{
    Done,     // the next line may run
    Pending,  // again after the next frame
    Failed,   // the run ends with status 1
};

class GameRun;
using Runner = Progress (GameRun::*)(const ScriptLine& line);

struct Command
{
    const char* mVerb;
    size_t mMinWords;  // the verb included
    size_t mMaxWords;  // 0: any number (the rest of the line is the argument)
    Runner mRun;
};

struct Image
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;  // RGBA
};

struct TextRun
{
    Vector2 mPosition;
    std::string mText;
};

bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long parsed = strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0')
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The scancode of a key name; SDL_SCANCODE_UNKNOWN for a name the debug keys do not know. The
// window messages carry the left and right Control and Alt as one virtual key, the right-hand one
// with the extended-key flag.
SDL_Scancode ScancodeForKeyName(const std::string& name)
{
    const KeyCode key = GetKeyboardButtonByName(HashGuid(name.c_str()));
    if (key < 0)
        return SDL_SCANCODE_UNKNOWN;
    uint32_t wanted = KeyToVirtualKey(key);
    int64_t wantedFlags = -1;  // any
    if (wanted == VK_LCONTROL || wanted == VK_RCONTROL || wanted == VK_LMENU || wanted == VK_RMENU)
    {
        wantedFlags = wanted == VK_RCONTROL || wanted == VK_RMENU ? kExtendedKeyFlag : 0;
        wanted = wanted == VK_LCONTROL || wanted == VK_RCONTROL ? VK_CONTROL : VK_MENU;
    }
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    {
        uint32_t virtualKey = 0;
        int64_t flags = 0;
        const auto code = static_cast<SDL_Scancode>(scancode);
        if (GetVirtualKey(code, SDL_GetKeyFromScancode(code), virtualKey, flags) && virtualKey == wanted &&
            (wantedFlags < 0 || (flags & kExtendedKeyFlag) == wantedFlags))
            return code;
    }
    return SDL_SCANCODE_UNKNOWN;
}

SDL_GameControllerButton PadButtonForName(const std::string& name)
{
    constexpr const char* kNames[] = {"A",
                                      "B",
                                      "X",
                                      "Y",
                                      "Back",
                                      "Guide",
                                      "Start",
                                      "LeftStick",
                                      "RightStick",
                                      "LeftShoulder",
                                      "RightShoulder",
                                      "DPadUp",
                                      "DPadDown",
                                      "DPadLeft",
                                      "DPadRight"};
    for (size_t i = 0; i < std::size(kNames); ++i)
    {
        if (strcasecmp(kNames[i], name.c_str()) == 0)
            return static_cast<SDL_GameControllerButton>(i);
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// A top-level ImGui window drawn in the last frame. Inside an open frame (one begun by an update
// that has not drawn yet) those are the windows that were active before it began.
bool IsDrawnImGuiWindow(const ImGuiContext& context, const ImGuiWindow& window)
{
    const bool drawn = context.WithinFrameScope ? window.WasActive : window.Active;
    return drawn && !window.Hidden && (window.Flags & ImGuiWindowFlags_ChildWindow) == 0;
}

// The top-level ImGui window of that name, drawn or not: ImGui keeps a closed window with the
// place where it was last drawn.
const ImGuiWindow* FindImGuiWindow(const std::string& name)
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr)
        return nullptr;
    for (const ImGuiWindow* window : context->Windows)
    {
        if ((window->Flags & ImGuiWindowFlags_ChildWindow) == 0 && name == window->Name)
            return window;
    }
    return nullptr;
}

class GameRun
{
public:
    static const Command kCommands[];

    // False, with the line on standard error, at the first line that is not a command.
    bool Load(const std::string& path)
    {
        std::ifstream file(path);
        if (!file)
        {
            fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        std::string text;
        for (int number = 1; std::getline(file, text); ++number)
        {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            ScriptLine line;
            line.mNumber = number;
            std::istringstream words(text);
            for (std::string word; words >> word;)
                line.mWords.push_back(word);
            if (line.mWords.empty() || line.mWords[0][0] == '#')
                continue;
            const size_t verbEnd = text.find(line.mWords[0]) + line.mWords[0].size();
            const size_t restStart = text.find_first_not_of(" \t", verbEnd);
            line.mRest = restStart == std::string::npos ? std::string() : text.substr(restStart);
            if (FindCommand(line) == nullptr)
            {
                fprintf(stderr, "line %d: bad command: %s\n", number, text.c_str());
                return false;
            }
            mLines.push_back(std::move(line));
        }
        return true;
    }

    // Between two frames: reports the stack, then plays lines until one has to wait.
    void OnFrame(IApp& app)
    {
        mApp = &app;
        ReportStack();
        while (!mEnded && mIndex < mLines.size())
        {
            const ScriptLine& line = mLines[mIndex];
            const Progress progress = (this->*FindCommand(line)->mRun)(line);
            if (progress == Progress::Pending)
                break;
            mIndex++;
            mStage = 0;
            mActions.clear();
            if (progress == Progress::Failed)
            {
                mStatus = 1;
                Quit();
            }
        }
        if (!mEnded && mIndex >= mLines.size())
            Quit();
        fflush(stdout);
    }

    // The virtual controller goes before SDL does.
    void Finish()
    {
        if (mPad != nullptr)
        {
            const SDL_JoystickID instance = SDL_JoystickInstanceID(mPad);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
            {
                if (SDL_JoystickGetDeviceInstanceID(i) == instance)
                    SDL_JoystickDetachVirtual(i);
            }
            SDL_JoystickClose(mPad);
            mPad = nullptr;
        }
        DrawManager::sRecorder = nullptr;
    }

    int GetStatus() const { return mStatus; }

private:
    static const Command* FindCommand(const ScriptLine& line);

    static uint32_t Updates() { return ScreenManager::GetUpdateCount(); }

    void Quit()
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        mEnded = true;
    }

    void ReportStack()
    {
        if (!App::Exists() || App::Instance()->GetScreenManager() == nullptr)
            return;
        const std::vector<GameScreen*> screens = App::Instance()->GetScreenManager()->GetScreens();
        std::string names;
        for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen)
            names += std::string(" ") + (*screen)->GetName();
        if (names != mStackNames)
            printf("stack %u%s\n", Updates(), names.c_str());
        mStackNames = names;
    }

    // Runs `actions` one after another, each once an update has run since the one before, and is
    // done once an update has run after the last: an input event is then read before the next.
    Progress RunActions(const std::function<void(std::vector<std::function<void()>>&)>& make)
    {
        if (mStage == 0)
        {
            make(mActions);
            mStage = 1;
            mActions.front()();
            mNextAction = 1;
            mMark = Updates();
            return Progress::Pending;
        }
        if (Updates() == mMark)
            return Progress::Pending;
        if (mNextAction >= mActions.size())
            return Progress::Done;
        mActions[mNextAction++]();
        mMark = Updates();
        return Progress::Pending;
    }

    uint32_t WindowId() const
    {
        SDL_Window* window = mApp != nullptr && mApp->mWindow != nullptr ? mApp->mWindow->GetSdlWindow() : nullptr;
        return window != nullptr ? SDL_GetWindowID(window) : 0;
    }

    // A key event, carrying the modifier keys the script holds down (a held LeftAlt makes the
    // next Enter an Alt+Enter).
    void PushKey(SDL_Scancode scancode, bool down)
    {
        const SDL_Keymod modifier = ModifierOf(scancode);
        mHeldModifiers = static_cast<uint16_t>(down ? mHeldModifiers | modifier : mHeldModifiers & ~modifier);
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = WindowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = mHeldModifiers;
        SDL_PushEvent(&event);
    }

    static SDL_Keymod ModifierOf(SDL_Scancode scancode)
    {
        switch (scancode)
        {
        case SDL_SCANCODE_LALT: return KMOD_LALT;
        case SDL_SCANCODE_RALT: return KMOD_RALT;
        case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
        case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
        case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
        case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
        default: return KMOD_NONE;
        }
    }

    // A point of the design space in window pixels.
    static void DesignToWindow(const std::string& x, const std::string& y, int& windowX, int& windowY)
    {
        DesignToWindow(strtof(x.c_str(), nullptr), strtof(y.c_str(), nullptr), windowX, windowY);
    }

    static void DesignToWindow(float designX, float designY, int& windowX, int& windowY)
    {
        const float scaleX =
            Resolution::sScale.x > 0.0f ? Resolution::sScale.x : static_cast<float>(ConfigOptions::X) / kDesignWidth;
        const float scaleY =
            Resolution::sScale.y > 0.0f ? Resolution::sScale.y : static_cast<float>(ConfigOptions::Y) / kDesignHeight;
        windowX = static_cast<int>(designX * scaleX) + Resolution::sViewport.x;
        windowY = static_cast<int>(designY * scaleY) + Resolution::sViewport.y;
    }

    void PushMouse(uint32_t type, int x, int y, uint8_t button) const
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            // The debug GUI reads the pointer from the system's mouse state, which a queued event
            // leaves alone: the pointer is moved there as well (it takes under a real display).
            if (SDL_Window* window = SDL_GetWindowFromID(WindowId()))
            {
                int windowX = 0;
                int windowY = 0;
                SDL_GetWindowPosition(window, &windowX, &windowY);
                SDL_WarpMouseGlobal(windowX + x, windowY + y);
            }
            event.motion.windowID = WindowId();
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.windowID = WindowId();
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    Progress Wait(const ScriptLine& line)
    {
        if (mStage == 0)
        {
            const size_t limitWord = line.mWords[1] == "map" ? 3 : 2;
            if (limitWord == 3 && line.mWords.size() < 3)
            {
                fprintf(stderr, "line %d: wait map needs a map name\n", line.mNumber);
                return Progress::Failed;
            }
            int limit = static_cast<int>(kDefaultWaitUpdates);
            if (line.mWords.size() > limitWord + 1 ||
                (line.mWords.size() == limitWord + 1 && (!ParseInt(line.mWords[limitWord], limit) || limit < 0)))
                return Progress::Failed;
            mLimit = static_cast<uint32_t>(limit);
            mMark = Updates();
            mStage = 1;
        }
        const bool map = line.mWords[1] == "map";
        const std::string& what = map ? line.mWords[2] : line.mWords[1];
        bool reached = false;
        if (what == "world" || map)
        {
            const World* world = World::Instance();
            reached = world != nullptr && world->mFrameCount > 0 && (!map || World::GetCurrentMapName() == what);
        }
        else if (App::Exists() && App::Instance()->GetScreenManager() != nullptr)
        {
            for (const GameScreen* screen : App::Instance()->GetScreenManager()->GetScreens())
                reached = reached || what == screen->GetName();
        }
        if (reached)
            return Progress::Done;
        if (Updates() - mMark >= mLimit)
        {
            printf("timeout %s\n", what.c_str());
            return Progress::Failed;
        }
        return Progress::Pending;
    }

    Progress Step(const ScriptLine& line)
    {
        if (mStage == 0)
        {
            int count = 0;
            if (!ParseInt(line.mWords[1], count) || count < 0)
                return Progress::Failed;
            mLimit = static_cast<uint32_t>(count);
            mMark = Updates();
            mStage = 1;
        }
        return Updates() - mMark >= mLimit ? Progress::Done : Progress::Pending;
    }

    Progress Key(const ScriptLine& line)
    {
        const SDL_Scancode scancode = mStage == 0 ? ScancodeForKeyName(line.mWords[1]) : mScancode;
        if (scancode == SDL_SCANCODE_UNKNOWN)
        {
            fprintf(stderr, "line %d: no key %s\n", line.mNumber, line.mWords[1].c_str());
            return Progress::Failed;
        }
        mScancode = scancode;
        const std::string& verb = line.mWords[0];
        return RunActions([this, scancode, &verb](std::vector<std::function<void()>>& actions) {
            if (verb != "keyup")
                actions.emplace_back([this, scancode] { PushKey(scancode, true); });
            if (verb != "keydown")
                actions.emplace_back([this, scancode] { PushKey(scancode, false); });
        });
    }

    Progress Pad(const ScriptLine& line)
    {
        const SDL_GameControllerButton button = PadButtonForName(line.mWords[1]);
        if (button == SDL_CONTROLLER_BUTTON_INVALID)
        {
            fprintf(stderr, "line %d: no pad button %s\n", line.mNumber, line.mWords[1].c_str());
            return Progress::Failed;
        }
        return RunActions([this, button](std::vector<std::function<void()>>& actions) {
            if (mPad == nullptr)
            {
                // The controller's arrival is an event of its own: an update takes it in before
                // the press, and one more opens the pad for the players.
                actions.emplace_back([this] { AttachPad(); });
                actions.emplace_back([] {});
            }
            actions.emplace_back([this, button] { SDL_JoystickSetVirtualButton(mPad, button, 1); });
            actions.emplace_back([this, button] { SDL_JoystickSetVirtualButton(mPad, button, 0); });
        });
    }

    void AttachPad()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = kVirtualPadButtons;
        // An Xbox 360 pad's ids: a controller the game knows, with its glyphs.
        desc.vendor_id = kVirtualPadVendor;
        desc.product_id = kVirtualPadProduct;
        desc.name = "GameRun Pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        mPad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        if (mPad == nullptr)
            fprintf(stderr, "the virtual controller did not attach: %s\n", SDL_GetError());
    }

    Progress Mouse(const ScriptLine& line)
    {
        if (line.mWords[0] == "mouse" && line.mWords.size() != 3)
            return Progress::Failed;
        if (line.mWords.size() == 4 && line.mWords[3] != "right")
            return Progress::Failed;
        int x = 0;
        int y = 0;
        DesignToWindow(line.mWords[1], line.mWords[2], x, y);
        const uint8_t button = line.mWords.size() == 4 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        const bool down = line.mWords[0] == "click" || line.mWords[0] == "press";
        const bool up = line.mWords[0] == "click" || line.mWords[0] == "release";
        return RunActions([this, x, y, button, down, up](std::vector<std::function<void()>>& actions) {
            actions.emplace_back([this, x, y] { PushMouse(SDL_MOUSEMOTION, x, y, 0); });
            if (down)
                actions.emplace_back([this, x, y, button] { PushMouse(SDL_MOUSEBUTTONDOWN, x, y, button); });
            if (up)
                actions.emplace_back([this, x, y, button] { PushMouse(SDL_MOUSEBUTTONUP, x, y, button); });
        });
    }

    Progress Option(const ScriptLine& line)
    {
        const size_t equals = line.mWords[1].find('=');
        if (equals == std::string::npos || equals == 0 ||
            !ConfigOptions::SetFromString(line.mWords[1].substr(0, equals), line.mWords[1].substr(equals + 1)))
        {
            fprintf(stderr, "line %d: no option %s\n", line.mNumber, line.mWords[1].c_str());
            return Progress::Failed;
        }
        return Progress::Done;
    }

    Progress Lua(const ScriptLine& line)
    {
        ScriptManager::LuaInterface.RunString(line.mRest.c_str(), "GameRun");
        return Progress::Done;
    }

    Progress Report(const ScriptLine& line)
    {
        if (!App::Exists())
            return Progress::Pending;
        SaveLoadError error;
        error.mCode = line.mWords[1];
        if (line.mWords.size() > 2)
            error.mFileName = line.mWords[2];
        App::Instance()->GetScreenManager()->ReportError(error);
        return Progress::Done;
    }

    Progress Speak(const ScriptLine& line)
    {
        ScriptActionArgs arguments;
        ScriptAction::PlaySpeech(line.mWords[1], arguments);
        return Progress::Done;
    }

    Progress Shot(const ScriptLine& line)
    {
        if (!App::Exists())
            return Progress::Pending;
        App* app = App::Instance();
        if (mStage == 0)
        {
            // The frames recorded so far are presented first, so the next one presented, the one
            // read back, is drawn after this line.
            RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
            app->RequestScreenshot(line.mRest.c_str(), kScreenshotToFile, 0, 0, false);
            mStage = 1;
            return Progress::Pending;
        }
        if (mStage == 2)
            return app->GetDrawCount() - mMark >= 2 ? Progress::Done : Progress::Pending;
        if (app->IsScreenshotRequested())
            return Progress::Pending;
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load(line.mRest.c_str(), &width, &height, &channels, 4);
        if (pixels == nullptr)
        {
            fprintf(stderr, "line %d: no picture was written to %s\n", line.mNumber, line.mRest.c_str());
            return Progress::Failed;
        }
        mShot.mWidth = width;
        mShot.mHeight = height;
        mShot.mPixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        stbi_image_free(pixels);
        printf("shot %s %d %d\n", line.mRest.c_str(), width, height);
        // The frame after a capture shows only the flash; the line ends once a whole frame was
        // drawn again, so what follows sees the game as the shot showed it.
        mMark = app->GetDrawCount();
        mStage = 2;
        return Progress::Pending;
    }

    // The recorder sees every text run of the next frame drawn.
    Progress Texts(const ScriptLine&)
    {
        if (!App::Exists())
            return Progress::Pending;
        if (mStage == 0)
        {
            {
                std::lock_guard<std::mutex> lock(mTextsMutex);
                mTexts.clear();
            }
            DrawManager::sRecorder = [this](const DrawRequest& request) {
                if (request.mKind != DrawRequest::Kind::Text)
                    return;
                std::lock_guard<std::mutex> lock(mTextsMutex);
                mTexts.push_back({request.mStart, request.mText});
            };
            mMark = App::Instance()->GetDrawCount();
            mStage = 1;
            return Progress::Pending;
        }
        if (App::Instance()->GetDrawCount() == mMark)
            return Progress::Pending;
        DrawManager::sRecorder = nullptr;
        std::lock_guard<std::mutex> lock(mTextsMutex);
        for (const TextRun& run : mTexts)
            printf("text %g %g «%s»\n", static_cast<double>(run.mPosition.x), static_cast<double>(run.mPosition.y),
                   run.mText.c_str());
        mTexts.clear();
        return Progress::Done;
    }

    Progress Imgui(const ScriptLine&)
    {
        ImGuiContext* context = ImGui::GetCurrentContext();
        if (context == nullptr)
        {
            printf("imgui-draw 0 0\n");
            return Progress::Done;
        }
        for (ImGuiWindow* window : context->Windows)
        {
            if (!IsDrawnImGuiWindow(*context, *window))
                continue;
            printf("imgui-window «%s» %g %g %g %g\n", window->Name, static_cast<double>(window->Pos.x),
                   static_cast<double>(window->Pos.y), static_cast<double>(window->Size.x),
                   static_cast<double>(window->Size.y));
        }
        const ImDrawData* data = ImGui::GetDrawData();
        printf("imgui-draw %d %d\n", data != nullptr ? data->CmdListsCount : 0,
               data != nullptr ? data->TotalVtxCount : 0);
        return Progress::Done;
    }

    Progress Probe(const ScriptLine& line)
    {
        int x = 0;
        int y = 0;
        if (line.mWords[1] == "window")
        {
            const std::string name = line.mRest.substr(line.mRest.find_first_not_of(" \t", 6));
            const ImGuiWindow* window = FindImGuiWindow(name);
            if (window == nullptr)
            {
                fprintf(stderr, "line %d: no ImGui window %s\n", line.mNumber, name.c_str());
                return Progress::Failed;
            }
            x = static_cast<int>(window->Pos.x + window->Size.x * 0.5f);
            y = static_cast<int>(window->Pos.y + window->Size.y * 0.5f);
        }
        else if (line.mWords[1] == "thing")
        {
            int id = 0;
            const Thing* thing =
                line.mWords.size() == 3 && ParseInt(line.mWords[2], id) ? World::FindThing(id) : nullptr;
            if (thing == nullptr)
            {
                fprintf(stderr, "line %d: no thing %s in the world\n", line.mNumber, line.mRest.c_str());
                return Progress::Failed;
            }
            const Vector2 design = Camera::Instance().WorldToScreen(thing->GetLocation());
            DesignToWindow(design.x, design.y, x, y);
        }
        else if (line.mWords.size() != 3 || !ParseInt(line.mWords[1], x) || !ParseInt(line.mWords[2], y))
        {
            return Progress::Failed;
        }
        if (x < 0 || y < 0 || x >= mShot.mWidth || y >= mShot.mHeight)
        {
            fprintf(stderr, "line %d: (%d, %d) is outside the last shot\n", line.mNumber, x, y);
            return Progress::Failed;
        }
        const uint8_t* pixel =
            &mShot.mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mShot.mWidth) + static_cast<size_t>(x)) * 4];
        printf("pixel %d %d = %d %d %d %d\n", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
        return Progress::Done;
    }

    Progress Lit(const ScriptLine& line)
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        DesignToWindow(line.mWords[1], line.mWords[2], left, top);
        DesignToWindow(
            std::to_string(strtof(line.mWords[1].c_str(), nullptr) + strtof(line.mWords[3].c_str(), nullptr)),
            std::to_string(strtof(line.mWords[2].c_str(), nullptr) + strtof(line.mWords[4].c_str(), nullptr)), right,
            bottom);
        left = std::clamp(left, 0, mShot.mWidth);
        right = std::clamp(right, 0, mShot.mWidth);
        top = std::clamp(top, 0, mShot.mHeight);
        bottom = std::clamp(bottom, 0, mShot.mHeight);
        const int level = line.mWords.size() > 5 ? std::clamp(atoi(line.mWords[5].c_str()), 0, 255) : 128;
        size_t lit = 0;
        size_t total = 0;
        for (int y = top; y < bottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                const uint8_t* pixel = &mShot.mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mShot.mWidth) +
                                                       static_cast<size_t>(x)) *
                                                      4];
                lit += std::max({pixel[0], pixel[1], pixel[2]}) >= level ? 1 : 0;
                ++total;
            }
        }
        printf("lit %zu of %zu\n", lit, total);
        return Progress::Done;
    }

    Progress WorldLine(const ScriptLine&)
    {
        const World* world = World::Instance();
        const bool running = world != nullptr && world->mIsRunning && !world->IsPaused();
        printf("world %u frames %d running %d\n", Updates(), world != nullptr ? world->mFrameCount : 0,
               running ? 1 : 0);
        return Progress::Done;
    }

    Progress Clock(const ScriptLine&)
    {
        const auto elapsed = std::chrono::steady_clock::now() - sRunStart;
        printf("clock %u %lld\n", Updates(),
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        return Progress::Done;
    }

    Progress Cursor(const ScriptLine&)
    {
        if (!App::Exists())
            return Progress::Pending;
        const PlayerCursor* cursor = CursorManager::GetMouseCursor();
        const GUIComponent* focus = App::Instance()->GetScreenManager()->GetTopMenuFocus();
        printf("cursor %u kind %d focus %s\n", Updates(), cursor != nullptr ? static_cast<int>(cursor->mKind) : -1,
               focus != nullptr && !focus->mDataName.empty() ? focus->mDataName.c_str() : "-");
        return Progress::Done;
    }

    Progress Open(const ScriptLine& line)
    {
        if (!App::Exists())
            return Progress::Pending;
        ScreenManager* screens = App::Instance()->GetScreenManager();
        const std::string& name = line.mWords[1];
        if (name == "AboutScreen")
        {
            auto* owner = dynamic_cast<MenuScreen*>(screens->GetTopMenuScreen(false));
            screens->PushScreen(VEL_NEW(AboutScreen, screens, owner));
        }
        else if (name == "GameStartScreen")
        {
            screens->PushScreen(VEL_NEW(GameStartScreen, screens));
        }
        else if (name == "UnsavedChangesDialog")
        {
            screens->PushScreen(VEL_NEW(ThreeWayDialog, screens, LiveEditor::kUnsavedChangesPrompt, false,
                                        LiveEditor::kUnsavedChangesLayout));
        }
        else
        {
            printf("ASSERT open: no screen %s\n", name.c_str());
            return Progress::Failed;
        }
        return Progress::Done;
    }

    Progress Frames(const ScriptLine& line)
    {
        if (!App::Exists())
            return Progress::Pending;
        // A pass of the main loop that only waited for a step's worth of time drew nothing: a
        // frame runs from one drawn pass to the next.
        const auto now = std::chrono::steady_clock::now();
        const uint32_t drawn = App::Instance()->GetDrawCount();
        if (mStage == 0)
        {
            int count = 0;
            if (!ParseInt(line.mWords[1], count) || count <= 0)
                return Progress::Failed;
            mLimit = static_cast<uint32_t>(count);
            mPresentMark = ForgeRenderer::GetPresentCount();
            mRenderMark = GetRenderThreadTotals();
            mMark = drawn;
            mFrameSeconds.clear();
            mFrameTimed = false;
            mStage = 1;
            return Progress::Pending;
        }
        if (drawn != mMark)
        {
            // The first drawn pass starts the clock: the time before it is part of a frame only.
            if (mFrameTimed)
                mFrameSeconds.push_back(std::chrono::duration<float>(now - mFrameStart).count());
            mFrameTimed = true;
            mFrameStart = now;
            mMark = drawn;
        }
        if (ForgeRenderer::GetPresentCount() - mPresentMark < mLimit)
            return Progress::Pending;
        const RenderThreadTotals render = GetRenderThreadTotals();
        const uint64_t renderFrames = render.mFrames - mRenderMark.mFrames;
        const double renderMs = renderFrames > 0 ? static_cast<double>(render.mNanoseconds - mRenderMark.mNanoseconds) /
                                                       1.0e6 / static_cast<double>(renderFrames)
                                                 : 0.0;
        const PerfFrameSummary summary = PerfDash::SummarizeFrameTimes(mFrameSeconds);
        printf("frames %u mean %.2f p95 %.2f render %.2f\n", mLimit, static_cast<double>(summary.mMean) * 1000.0,
               static_cast<double>(summary.mP95) * 1000.0, renderMs);
        return Progress::Done;
    }

    Progress Passes(const ScriptLine& line)
    {
        if (mStage == 0)
        {
            int count = 0;
            if (!ParseInt(line.mWords[1], count) || count <= 0)
                return Progress::Failed;
            mLimit = static_cast<uint32_t>(count);
            GpuPassTimer::SetEnabled(true);
            mStage = 1;
            return Progress::Pending;
        }
        if (GpuPassTimer::GetFrameCount() < mLimit)
            return Progress::Pending;
        GpuPassTimer::SetEnabled(false);
        double total = 0.0;
        for (const GpuPassTiming& timing : GpuPassTimer::GetTimings())
        {
            printf("pass «%s» «%s» %.3f %.1f\n", timing.mTarget.c_str(),
                   timing.mShader.empty() ? "-" : timing.mShader.c_str(), timing.mMilliseconds,
                   timing.mSectionsPerFrame);
            total += timing.mMilliseconds;
        }
        printf("passes %u total %.2f\n", mLimit, total);
        return Progress::Done;
    }

    Progress QuitLine(const ScriptLine&)
    {
        Quit();
        return Progress::Done;
    }

    Progress KillLine(const ScriptLine&)
    {
        LoadTaskScheduler.WaitIdle();
        printf("killed\n");
        fflush(stdout);
        raise(SIGKILL);
        return Progress::Failed;
    }

public:
    // When the program started, for "clock".
    static inline std::chrono::steady_clock::time_point sRunStart = std::chrono::steady_clock::now();

private:
    std::vector<ScriptLine> mLines;
    size_t mIndex = 0;
    int mStage = 0;  // 0 when a line starts
    uint32_t mMark = 0;
    uint32_t mLimit = 0;
    std::vector<std::function<void()>> mActions;
    size_t mNextAction = 0;
    SDL_Scancode mScancode = SDL_SCANCODE_UNKNOWN;
    IApp* mApp = nullptr;
    SDL_Joystick* mPad = nullptr;
    std::string mStackNames = "-";
    Image mShot;
    uint64_t mPresentMark = 0;
    RenderThreadTotals mRenderMark;
    std::chrono::steady_clock::time_point mFrameStart;
    bool mFrameTimed = false;
    std::vector<float> mFrameSeconds;
    std::mutex mTextsMutex;
    std::vector<TextRun> mTexts;
    bool mEnded = false;
    int mStatus = 0;
    // The modifier keys the script holds down (SDL_Keymod bits).
    uint16_t mHeldModifiers = 0;
};

const Command GameRun::kCommands[] = {
    {"wait", 2, 4, &GameRun::Wait},       {"step", 2, 2, &GameRun::Step},     {"key", 2, 2, &GameRun::Key},
    {"keydown", 2, 2, &GameRun::Key},     {"keyup", 2, 2, &GameRun::Key},     {"pad", 2, 2, &GameRun::Pad},
    {"mouse", 3, 3, &GameRun::Mouse},     {"click", 3, 4, &GameRun::Mouse},   {"option", 2, 2, &GameRun::Option},
    {"lua", 2, 0, &GameRun::Lua},         {"speak", 2, 2, &GameRun::Speak},   {"shot", 2, 2, &GameRun::Shot},
    {"texts", 1, 1, &GameRun::Texts},     {"imgui", 1, 1, &GameRun::Imgui},   {"probe", 3, 0, &GameRun::Probe},
    {"world", 1, 1, &GameRun::WorldLine}, {"quit", 1, 1, &GameRun::QuitLine}, {"kill", 1, 1, &GameRun::KillLine},
    {"clock", 1, 1, &GameRun::Clock},     {"report", 2, 3, &GameRun::Report}, {"lit", 5, 6, &GameRun::Lit},
    {"open", 2, 2, &GameRun::Open},       {"press", 3, 4, &GameRun::Mouse},   {"release", 3, 4, &GameRun::Mouse},
    {"cursor", 1, 1, &GameRun::Cursor},   {"frames", 2, 2, &GameRun::Frames}, {"passes", 2, 2, &GameRun::Passes},
};

const Command* GameRun::FindCommand(const ScriptLine& line)
{
    const size_t count = line.mWords.size();
    for (const Command& command : kCommands)
    {
        if (line.mWords[0] == command.mVerb && count >= command.mMinWords &&
            (command.mMaxWords == 0 || count <= command.mMaxWords))
            return &command;
    }
    return nullptr;
}

GameRun* sRun = nullptr;

// On fixed frames the saves' least interval follows the frames too (1/60 s each), so that whether a
// save comes too soon after the last one does not follow the machine's speed either.
std::atomic<int64_t> sFixedFrames{0};

int64_t FixedFrameMilliseconds()
{
    return sFixedFrames.load() * 1000 / 60;
}

void OnGameFrame(IApp& app)
{
    sFixedFrames.fetch_add(1);
    sRun->OnFrame(app);
}

int Usage()
{
    fprintf(stderr, "usage: GameRun [--content DIR] [--size WxH] [--fixed-frames] [--option K=V]... --script FILE "
                    "[-- GAME ARGUMENTS...]\n");
    return 2;
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv)
{
    using namespace vel;
    std::string content = (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
    std::string script;
    int width = 640;
    int height = 360;
    std::vector<std::string> gameArguments;
    std::vector<std::string> options;
    bool fixedFrames = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--")
        {
            gameArguments.assign(argv + i + 1, argv + argc);
            break;
        }
        if (argument == "--content" && hasValue)
            content = argv[++i];
        else if (argument == "--script" && hasValue)
            script = argv[++i];
        else if (argument == "--fixed-frames")
            fixedFrames = true;
        else if (argument == "--option" && hasValue && strchr(argv[i + 1], '=') != nullptr)
            options.push_back(std::string("-") + argv[++i]);
        else if (argument == "--size" && hasValue && sscanf(argv[++i], "%dx%d", &width, &height) == 2 && width > 0 &&
                 height > 0)
            continue;
        else
            return Usage();
    }
    GameRun run;
    if (script.empty())
        return Usage();
    if (!run.Load(script))
        return 2;

    // Without a display the same game runs on SDL's offscreen driver; Mesa then rasterises on the
    // drawing thread, which the checking builds' leak checker needs.
    if (getenv("DISPLAY") == nullptr || getenv("DISPLAY")[0] == '\0')
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    std::vector<std::string> words = {argv[0],
                                      "-content=" + content,
                                      "-windowed",
                                      "-x=" + std::to_string(width),
                                      "-y=" + std::to_string(height),
                                      "-RequireFocusToUpdate=false"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), gameArguments.begin(), gameArguments.end());
    std::vector<const char*> gameArgv;
    for (const std::string& word : words)
        gameArgv.push_back(word.c_str());
    gameArgv.push_back(nullptr);
    const int gameArgc = static_cast<int>(words.size());

    sRun = &run;
    SetAppFrameHandler(&OnGameFrame);
    const ProgressManager::MillisecondClock wallClock = ProgressManager::sMonotonicClock;
    if (fixedFrames)
    {
        SetFixedFrameTime(kFixedFrameSeconds);
        ProgressManager::sMonotonicClock = &FixedFrameMilliseconds;
    }
    SetAssertHandler(&PrintAssertLine);
    int32_t result = -1;
    if (StartApp(gameArgc, gameArgv.data()) == 0 && InitWindow() == 0)
    {
        // The window's start-up installs the game's own assertion dialog; the run prints instead.
        SetAssertHandler(&PrintAssertLine);
        result = AppMain(gameArgc, gameArgv.data());
    }
    run.Finish();
    SetAppFrameHandler(nullptr);
    SetFixedFrameTime(0.0f);
    ProgressManager::sMonotonicClock = wallClock;
    fflush(stdout);
    Log::Shutdown();
    SDL_Quit();
    if (result != 0)
        return result < 0 ? 1 : result;
    return run.GetStatus();
}
