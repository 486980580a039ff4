// Runs one front-end screen headless on a content folder and prints what it does:
//
//   ScreenRun SCREEN [--content DIR] [--size WxH] [--option K=V]... [--clock 2029-12-31T12:00:00Z]
//             [--events FILE] [--steps N] [--png OUT.png] [--walk] [--saves DIR]
//
// The game starts on the headless renderer as the sample tools start it (SDL's offscreen driver
// without a display; the options, game and text data, fonts and the audio banks without sound
// output read from DIR, default the Content folder beside the build's programs; a window of WxH,
// default 1920x1080), then SCREEN is pushed over the gameplay layer:
//   MainMenuScreen
//   AnnouncementScreen:<key>[,<key>...]:<delay>   the announcement of those text keys, its close
//                                                 button shown after <delay> seconds
//   PatchNotesScreen                              the main menu's patch notes
//   AboutScreen                                   beside a plain menu screen, its owner
//   GameStartScreen
//   MiscSettingsScreen                            the settings, as the main menu opens them
//   PauseScreen                                   the pause screen, as a pause opens it
//   RemoteProfileScreen                           the profile screen on the per-user folder's saves,
//                                                 as the cloud check opens it without a cloud
//   MessageDialog:<key>                           the message box of that text key
//   ExitConfirmDialog:<key>[:cancel]              the yes/no question of that key, starting on its
//                                                 cancel button with ":cancel"
//   ThreeWayDialog:<key>[:cancel]                 the three-answer question of that key, the same way
// and N steps (default: one past the last event's step, at least 60) of the application's update at
// 1/60 s run. Every --option is applied as the command line's options are, so a profile or the
// settings files read at start do not put it back. --clock fixes the UTC time the game reads;
// --saves copies the files of DIR into the per-user folder first (the saves a screen lists).
// FILE holds one event a line, played just before its step (steps count from 1; '#' and empty
// lines are skipped):
//   <step> key down|up <SDL scancode name>     <step> pad down|up <SDL button name>
//   <step> mouse down|up left|right            <step> wheel <notches>
//   <step> press <component name>              <step> pointer <x> <y> [down|up]
//   <step> size <W>x<H>
// (press: the top menu screen's component of that member name, "mExitButton", or layout name;
// pointer: the mouse moved to (x, y) of the 1920x1080 design space, then its left button, if
// named; size: the window resized, as a resize or a switch of full screen changes it, and the
// menus told).
// Printed as they happen:
//   event <step> sound <cue>          a sound started (its cue name)
//   event <step> profile-save         the profile written to the local save device
//   event <step> url <address>        a web page opened
//   event <step> quit                 the game asked to quit
//   event <step> world-start          the world started running
//   event <step> push <screen name>   a screen put on the stack
//   event <step> exit <screen name>   a screen gone from it
//   event <step> focus <name>         the component the top menu's focus moved to ("none": off); a
//                                     focus on a component of the screen the top one stands beside
//                                     (a sub-screen's owner) as "<screen>:<name>"
//   event <step> answer <button>      a dialog of the tool answered (confirm, alternate, cancel)
// and after the steps "screen <names, bottom first>" and, for each menu screen the run put over the
// gameplay layer, one line per component: "comp <name> text \"<text>\" opacity <o> x <x> y <y>
// [hidden]" (a registered member by its member name, another component by its layout name). With --png the last
// frame is drawn and written. With --walk (in place of the events and the steps) the keys and the
// pad walk the screen's focus: from the component it opens on ("walk <device> open <name>"), each
// arrow key (the pad's d-pad in the second walk) is tried from every focus reached, each try on a
// newly opened screen that replays the moves leading there, and then "walk <device> reach <name>"
// for each component focused and "walk <device> unreached <name>" for each button shown and enabled
// at the opening that no walk focused (components by their names as above, then "#<list index>").
// Reports print as "ASSERT <message>". Status 0; 1 when the renderer does
// not start or the picture cannot be written; 2 for a wrong command line or events file.
#include "../Common/AssertLines.h"
#include "../Common/DebugGuiFrame.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/InputScript.h"
#include "../Common/SampleGame.h"
#include "../Common/PassThroughSaveDevice.h"
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugGui.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/GUI/ScreenManager/Screens/GameStartScreen.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/PatchNotesScreen.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/DateTimeClock.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/ShellOpen.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kDefaultSteps = 60;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Arguments
{
    std::string mScreen;
    std::string mContent;
    int32_t mWidth = 1920;
    int32_t mHeight = 1080;
    std::vector<std::pair<std::string, std::string>> mOptions;
    bool mHasClock = false;
    int64_t mClock = 0;
    std::string mEvents;
    int32_t mSteps = 0;
    std::string mPng;
    std::string mSaves;
    bool mWalk = false;
};

int64_t sClock = 0;
std::vector<std::string> sOptionArguments;
int32_t sStep = 0;

int64_t FixedClock()
{
    return sClock;
}

// Set while --walk replays its moves, which print no events.
bool sQuiet = false;

void PrintEvent(const std::string& what)
{
    if (!sQuiet)
        printf("event %d %s\n", sStep, what.c_str());
}

bool OpenUrlHere(const std::string& address)
{
    PrintEvent("url " + address);
    return true;
}

int Usage()
{
    fprintf(stderr, "usage: ScreenRun SCREEN [--content DIR] [--size WxH] [--option K=V]... "
                    "[--clock YYYY-MM-DDTHH:MM:SSZ] [--events FILE] [--steps N] [--png OUT.png] [--walk] "
                    "[--saves DIR]\n");
    return kExitUsage;
}

// "YYYY-MM-DDTHH:MM:SSZ" as Unix seconds; false for anything else.
bool ParseClock(const std::string& text, int64_t& seconds)
{
    std::tm time = {};
    char zone = 0;
    char tail = 0;
    if (sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
               &time.tm_min, &time.tm_sec, &zone, &tail) != 7 ||
        zone != 'Z')
        return false;
    if (time.tm_mon < 1 || time.tm_mon > 12 || time.tm_mday < 1 || time.tm_mday > 31 || time.tm_hour > 23 ||
        time.tm_min > 59 || time.tm_sec > 60)
        return false;
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    seconds = static_cast<int64_t>(timegm(&time));
    return true;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    if (argc < 2 || argv[1][0] == '-')
        return false;
    arguments.mScreen = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--walk")
        {
            arguments.mWalk = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (argument == "--content")
            arguments.mContent = std::filesystem::absolute(value).string();
        else if (argument == "--saves")
            arguments.mSaves = std::filesystem::absolute(value).string();
        else if (argument == "--size")
        {
            if (!ParseSizeArgument(value, 1, arguments.mWidth, arguments.mHeight))
                return false;
        }
        else if (argument == "--option")
        {
            if (!ParseOptionArgument(value, arguments.mOptions))
                return false;
        }
        else if (argument == "--clock")
        {
            if (!ParseClock(value, arguments.mClock))
                return false;
            arguments.mHasClock = true;
        }
        else if (argument == "--events")
            arguments.mEvents = value;
        else if (argument == "--steps")
        {
            char* end = nullptr;
            const long steps = strtol(value, &end, 10);
            if (end == value || *end != '\0' || steps < 1 || steps > 1000000)
                return false;
            arguments.mSteps = static_cast<int32_t>(steps);
        }
        else if (argument == "--png")
            arguments.mPng = value;
        else
            return false;
    }
    if (arguments.mContent.empty())
        arguments.mContent =
            (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
    return true;
}

// The local save device as it is, each profile file it writes told as it is written.
class WatchedSaveDevice : public PassThroughSaveDevice
{
public:
    explicit WatchedSaveDevice(IPlatformSaveDevice& inner) : PassThroughSaveDevice(inner) {}

    // Any thread (the profile is written on the loading threads).
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override
    {
        const uint8_t result = mInner.Save(owner, folder, fileName, displayText, writer);
        if (owner == ProfileManager::kProfilesContainer &&
            fileName == ProfileManager::AppendExtension(ProfileManager::sCurrentProfileName,
                                                        ProfileManager::kSettingsExtension))
            mProfileSaves.fetch_add(1);
        return result;
    }

    // The profile writes since the last call.
    int32_t TakeProfileSaves() { return mProfileSaves.exchange(0); }

private:
    std::atomic<int32_t> mProfileSaves{0};
};

struct Event
{
    int32_t mStep = 0;
    std::string mCommand;  // in the input scripts' words where one fits
    int32_t mLine = 0;
};

// The events file in the input scripts' form: "pad down|up B" becomes a button of the first pad,
// "pointer X Y down|up" a mouse move to the design point and its left button.
bool ReadEvents(const std::string& path, std::vector<Event>& events)
{
    std::vector<InputScriptLine> lines;
    if (!ReadInputScript("ScreenRun", path.c_str(), lines))
        return false;
    for (const InputScriptLine& line : lines)
    {
        std::istringstream words(line.mCommand);
        std::string verb;
        words >> verb;
        Event event{line.mUpdate, line.mCommand, line.mLine};
        if (line.mUpdate < 1)
        {
            fprintf(stderr, "ScreenRun: %s:%d: steps count from 1\n", path.c_str(), line.mLine);
            return false;
        }
        if (verb == "pad")
        {
            std::string action;
            std::string button;
            if (!(words >> action >> button) || (action != "down" && action != "up"))
            {
                fprintf(stderr, "ScreenRun: %s:%d: pad down|up BUTTON\n", path.c_str(), line.mLine);
                return false;
            }
            event.mCommand = "pad button 0 " + button + " " + action;
        }
        else if (verb == "size")
        {
            std::string size;
            int32_t width = 0;
            int32_t height = 0;
            if (!(words >> size) || !ParseSizeArgument(size.c_str(), 1, width, height))
            {
                fprintf(stderr, "ScreenRun: %s:%d: size WxH\n", path.c_str(), line.mLine);
                return false;
            }
        }
        else if (verb != "key" && verb != "mouse" && verb != "wheel" && verb != "press" && verb != "pointer")
        {
            fprintf(stderr, "ScreenRun: %s:%d: no event %s\n", path.c_str(), line.mLine, verb.c_str());
            return false;
        }
        events.push_back(event);
    }
    return true;
}

class ScreenRun
{
public:
    ScreenRun(App& app, SDL_Window* window, WatchedSaveDevice& saves)
        : mApp(app),
          mScreens(*app.GetScreenManager()),
          mSaves(saves),
          mWalkUseMouse(ConfigOptions::UseMouse)
    {
        mInput.mWindow = window;
        for (GameScreen* screen : mScreens.GetScreens())
        {
            mStack.emplace_back(screen, screen->GetName());
            mBefore.emplace_back(screen, screen->GetName());
        }
        if (AudioManager::mNextChannelId > 0)
            mLastChannelId = AudioManager::mNextChannelId - 1;
    }

    ~ScreenRun()
    {
        for (VirtualPad& pad : mInput.mPads)
            if (pad.mJoystick != nullptr)
                RemoveVirtualPad(pad);
    }

    // Pushes the screen the command line names; false for a name that is no screen of the tool.
    bool Push(const std::string& name)
    {
        GameScreen* screen = nullptr;
        if (name == "MainMenuScreen")
            screen = VEL_NEW(MainMenuScreen, &mScreens, "MainMenuScreen");
        else if (name == "PatchNotesScreen")
            screen =
                VEL_NEW(PatchNotesScreen, &mScreens, std::vector<std::string>{"MainMenuScreen_PatchNotes_0048"}, 0.0f);
        else if (name == "GameStartScreen")
            screen = VEL_NEW(GameStartScreen, &mScreens);
        else if (name == "MiscSettingsScreen")
            screen = VEL_NEW(MiscSettingsScreen, &mScreens, nullptr, std::string(ProfileManager::sCurrentProfileName));
        else if (name == "PauseScreen")
            screen = VEL_NEW(PauseScreen, &mScreens, "PauseScreen");
        else if (name == "RemoteProfileScreen")
            screen = VEL_NEW(RemoteProfileScreen, mScreens, &mSaves, nullptr, std::vector<SaveInfo>(),
                             CloudSaveDownloadDialog::ListSaveFiles(&mSaves));
        else if (name == "AboutScreen")
        {
            auto* owner = VEL_NEW(MenuScreen, &mScreens);
            // A menu screen of the base type, as the in-game UI is one.
            owner->mAllowDuplicates = true;
            mScreens.PushScreen(owner);
            screen = VEL_NEW(AboutScreen, &mScreens, owner);
        }
        else if (name.rfind("AnnouncementScreen:", 0) == 0)
        {
            const size_t keysStart = name.find(':') + 1;
            const size_t keysEnd = name.find(':', keysStart);
            if (keysEnd == std::string::npos || keysEnd == keysStart)
                return false;
            std::vector<std::string> keys;
            std::istringstream list(name.substr(keysStart, keysEnd - keysStart));
            for (std::string key; std::getline(list, key, ',');)
                if (!key.empty())
                    keys.push_back(key);
            char* end = nullptr;
            const char* delayText = name.c_str() + keysEnd + 1;
            const float delay = strtof(delayText, &end);
            if (keys.empty() || end == delayText || *end != '\0' || delay < 0.0f)
                return false;
            screen = VEL_NEW(AnnouncementScreen, &mScreens, keys, "", delay);
        }
        else
            screen = MakeDialog(name);
        if (screen == nullptr)
            return false;
        mScreens.PushScreen(screen);
        Watch();
        return true;
    }

    // One step: its events, the application's update, then what changed.
    bool Step(int32_t step, const std::vector<Event>& events)
    {
        sStep = step;
        bool known = true;
        for (const Event& event : events)
        {
            if (event.mStep == step && !Play(event))
            {
                fprintf(stderr, "ScreenRun: line %d: cannot play %s\n", event.mLine, event.mCommand.c_str());
                known = false;
            }
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            ForwardInputEvent(event);
        // The debug GUI's frame that the first update opens stays open until the one draw (--png).
        mApp.Update(kStep);
        // The profile is written on the loading threads: its save belongs to the step that asked.
        LoadTaskScheduler.WaitIdle();
        Watch();
        fflush(stdout);
        return known;
    }

    // The focus walk of --walk for the keys ("key", the arrow keys) or the pad ("pad", its d-pad).
    void Walk(const std::string& name, const std::string& device)
    {
        static const char* const kMoves[] = {"Up", "Down", "Left", "Right"};
        sQuiet = true;
        std::vector<std::string> buttons;
        const std::string start = WalkTo(name, device, {}, &buttons);
        printf("walk %s open %s\n", device.c_str(), start.c_str());
        std::vector<std::pair<std::string, std::vector<std::string>>> pending = {{start, {}}};
        std::vector<std::string> reached = {start};
        while (!pending.empty() && reached.size() < kMaxWalkFocuses)
        {
            const std::vector<std::string> path = pending.front().second;
            pending.erase(pending.begin());
            for (const char* move : kMoves)
            {
                std::vector<std::string> longer = path;
                longer.push_back(move);
                const std::string focus = WalkTo(name, device, longer, nullptr);
                if (std::find(reached.begin(), reached.end(), focus) != reached.end())
                    continue;
                reached.push_back(focus);
                pending.emplace_back(focus, longer);
            }
        }
        for (const std::string& focus : reached)
            printf("walk %s reach %s\n", device.c_str(), focus.c_str());
        for (const std::string& button : buttons)
            if (std::find(reached.begin(), reached.end(), button) == reached.end())
                printf("walk %s unreached %s\n", device.c_str(), button.c_str());
        fflush(stdout);
        sQuiet = false;
    }

    void Draw(const std::string& png, int& status)
    {
        if (!RenderCommands::CanWrite())
            RenderCommands::WaitUntilCanWrite();
        for (int frame = 0; frame < 3; ++frame)
        {
            if (frame > 0)
                mApp.Update(kStep);
            if (!RenderCommands::CanWrite())
                RenderCommands::WaitUntilCanWrite();
            mApp.Draw(kStep);
            DrawManager::Finish();
            RenderCommands::FinishRead(false);
        }
        if (!SampleScreenshot::ReadBack().WritePng(png))
        {
            fprintf(stderr, "ScreenRun: cannot write %s\n", png.c_str());
            status = kExitFailed;
        }
    }

    void PrintScreens() const
    {
        std::string names;
        for (GameScreen* screen : mScreens.GetScreens())
            names += std::string(names.empty() ? "" : " ") + screen->GetName();
        printf("screen %s\n", names.c_str());
        for (GameScreen* screen : mScreens.GetScreens())
        {
            auto* menu = dynamic_cast<MenuScreen*>(screen);
            if (menu == nullptr || IsBefore(screen, screen->GetName()))
                continue;
            for (GUIComponent* component : menu->GetComponents())
                PrintComponent(*menu, *component);
        }
        fflush(stdout);
    }

private:
    static constexpr size_t kMaxWalkFocuses = 200;
    // Updates for a screen to open, and for each move of a walk.
    static constexpr int32_t kWalkOpenSteps = 30;
    static constexpr int32_t kWalkMoveSteps = 4;
    static constexpr int32_t kWalkLeaveSteps = 120;

    // The screen opened anew (those the run pushed before gone), the moves played, and the focus
    // they end on; with `buttons` the buttons shown and enabled at the opening, too.
    std::string WalkTo(const std::string& name, const std::string& device, const std::vector<std::string>& moves,
                       std::vector<std::string>* buttons)
    {
        // The last try's screens leave as a player's would, their sounds with them.
        for (int32_t step = 0; step < kWalkLeaveSteps && HasOwnScreens(); ++step)
        {
            for (GameScreen* screen : mScreens.GetScreens())
                if (!IsBefore(screen, screen->GetName()) && !screen->IsExiting())
                    screen->ExitScreen();
            Step(0, {});
        }
        // Each try starts as the run did: no sound left playing, the mouse the device in use.
        AudioManager::ResetAll();
        Step(0, {});
        ConfigOptions::UseMouse = mWalkUseMouse;
        if (!Push(name))
            return "none";
        for (int32_t step = 0; step < kWalkOpenSteps; ++step)
            Step(0, {});
        if (buttons != nullptr)
            if (auto* menu = dynamic_cast<MenuScreen*>(mScreens.GetTopMenuScreen(false)))
                for (GUIComponent* component : menu->GetComponents())
                    if (component->GetComponentType() == GUIComponentButton::kComponentType &&
                        !component->mIsHidden && component->IsEnabled() && component->mOpacity > 0.0f)
                        buttons->push_back(WalkName(*menu, component));
        for (const std::string& move : moves)
        {
            std::string button = move;
            if (device == "pad")
            {
                button = "dp" + move;
                std::transform(button.begin(), button.end(), button.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            }
            const std::string prefix = device == "pad" ? "pad button 0 " + button : "key ";
            Play(Event{0, device == "pad" ? prefix + " down" : prefix + "down " + button, 0});
            Step(0, {});
            Play(Event{0, device == "pad" ? prefix + " up" : prefix + "up " + button, 0});
            for (int32_t step = 1; step < kWalkMoveSteps; ++step)
                Step(0, {});
        }
        return FocusName(true);
    }

    // The top menu's focus, else that of the screen linked beside it (a sub-screen's owner, whose
    // components take part in its selection): "<screen>:<name>"; "none" without one. With
    // `indexed`, each name takes its "#<list index>".
    std::string FocusName(bool indexed) const
    {
        auto* menu = dynamic_cast<MenuScreen*>(mScreens.GetTopMenuScreen(false));
        if (menu == nullptr)
            return "none";
        if (GUIComponent* focus = menu->GetMouseOverComponent())
            return indexed ? WalkName(*menu, focus) : NameOf(*menu, *focus);
        MenuScreen* linked = menu->mLinkedScreen;
        GUIComponent* focus = linked != nullptr ? linked->GetMouseOverComponent() : nullptr;
        if (focus == nullptr)
            return "none";
        return std::string(linked->GetName()) + ":" + (indexed ? WalkName(*linked, focus) : NameOf(*linked, *focus));
    }

    bool IsBefore(const GameScreen* screen, const std::string& name) const
    {
        return std::find(mBefore.begin(), mBefore.end(), std::make_pair(screen, name)) != mBefore.end();
    }

    bool HasOwnScreens() const
    {
        for (GameScreen* screen : mScreens.GetScreens())
            if (!IsBefore(screen, screen->GetName()))
                return true;
        return false;
    }

    static std::string WalkName(MenuScreen& menu, GUIComponent* component)
    {
        const std::vector<GUIComponent*>& list = menu.GetComponents();
        const auto index = std::find(list.begin(), list.end(), component) - list.begin();
        return NameOf(menu, *component) + "#" + std::to_string(index);
    }

    // A dialog of the command line (kind:key[:cancel]), each of its buttons telling its answer.
    GameScreen* MakeDialog(const std::string& name)
    {
        const size_t kindEnd = name.find(':');
        if (kindEnd == std::string::npos || kindEnd + 1 == name.size())
            return nullptr;
        const std::string kind = name.substr(0, kindEnd);
        std::string key = name.substr(kindEnd + 1);
        const bool startOnCancel = key.size() > 7 && key.ends_with(":cancel");
        if (startOnCancel)
            key.resize(key.size() - 7);
        MenuScreen* dialog = nullptr;
        if (kind == "MessageDialog")
            dialog = VEL_NEW(MessageDialog, mScreens, key);
        else if (kind == "ExitConfirmDialog")
        {
            auto* question = VEL_NEW(ExitConfirmDialog, &mScreens, "", 1.0f, startOnCancel);
            question->SetMessage(key);
            dialog = question;
        }
        else if (kind == "ThreeWayDialog")
        {
            auto* question = VEL_NEW(ThreeWayDialog, &mScreens, "", startOnCancel, ThreeWayDialog::kLayout);
            question->SetMessage(key);
            TellAnswer(*question, question->mConfirmAlternateButton, "alternate");
            dialog = question;
        }
        if (dialog == nullptr)
            return nullptr;
        TellAnswer(*dialog, dialog->mConfirmButton, "confirm");
        TellAnswer(*dialog, dialog->mCancelButton, "cancel");
        return dialog;
    }

    static void TellAnswer(MenuScreen& dialog, GUIComponentButton* button, const char* answer)
    {
        if (button == nullptr)
            return;
        // A question's opener closes it with its answer; the message box closes itself.
        const bool closes = !button->mPressedCallbacks.empty();
        button->mPressedCallbacks.push_back([&dialog, answer, closes] {
            PrintEvent(std::string("answer ") + answer);
            if (!closes)
                dialog.ExitScreen();
        });
    }

    static std::string NameOf(MenuScreen& menu, GUIComponent& component)
    {
        const GUIComponentReflectionHelper::Entry* entry = menu.mRegistry.FindEntry(component.mDataName);
        if (entry != nullptr && entry->mComp == &component)
            return "m" + component.mDataName;
        return component.mDataName;
    }

    static void PrintComponent(MenuScreen& menu, GUIComponent& component)
    {
        std::string text;
        if (component.GetComponentType() == GUIComponentButton::kComponentType)
            text = static_cast<GUIComponentButton&>(component).GetTextCopy();
        else if (component.GetComponentType() == GUIComponentTextBox::kComponentType)
            text = static_cast<GUIComponentTextBox&>(component).GetTextCopy();
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        printf("comp %s text \"%s\" opacity %g x %g y %g%s\n", NameOf(menu, component).c_str(), text.c_str(),
               static_cast<double>(component.mOpacity), static_cast<double>(component.GetPosition().x),
               static_cast<double>(component.GetPosition().y), component.mIsHidden ? " hidden" : "");
    }

    bool Play(const Event& event)
    {
        std::istringstream words(event.mCommand);
        std::string verb;
        words >> verb;
        if (verb == "press")
        {
            std::string name;
            words >> name;
            auto* menu = dynamic_cast<MenuScreen*>(mScreens.GetTopMenuScreen(true));
            GUIComponent* component = nullptr;
            if (menu != nullptr)
            {
                // The registry takes a member's name without its "m".
                const bool member = name.size() > 1 && name[0] == 'm' && menu->mRegistry.FindEntry(name.substr(1));
                component = menu->GetComponent(member ? name.substr(1) : name);
            }
            if (component == nullptr)
                return false;
            component->Press(component->GetPosition());
            return true;
        }
        if (verb == "pointer")
        {
            float x = 0.0f;
            float y = 0.0f;
            std::string action;
            if (!(words >> x >> y))
                return false;
            words >> action;
            if (!action.empty() && action != "down" && action != "up")
                return false;
            const int pixelX = static_cast<int>(static_cast<float>(Resolution::sViewport.x) + x * Resolution::sScale.x);
            const int pixelY = static_cast<int>(static_cast<float>(Resolution::sViewport.y) + y * Resolution::sScale.y);
            return RunInputCommand(mInput, "mouse move " + std::to_string(pixelX) + " " + std::to_string(pixelY)) &&
                   (action.empty() || RunInputCommand(mInput, "mouse " + action + " left"));
        }
        if (verb == "size")
        {
            std::string size;
            int32_t width = 0;
            int32_t height = 0;
            words >> size;
            if (!ParseSizeArgument(size.c_str(), 1, width, height))
                return false;
            // As the game's window shell resizes: the game area, then the menus hear the offset
            // they stood at.
            const Vector2 previous = Resolution::sDesignOffset;
            SDL_SetWindowSize(mInput.mWindow, width, height);
            mApp.Resize(width, height);
            mScreens.ForEachMenuScreenResolutionChanged(previous.x, previous.y);
            return true;
        }
        if (verb == "pad" && mInput.mPads.empty() && !RunInputCommand(mInput, "pad add 045E 028E"))
            return false;
        return RunInputCommand(mInput, event.mCommand);
    }

    // The sounds started, the profile writes, a quit, the world's start and the stack's changes
    // since the last look.
    void Watch()
    {
        for (AudioChannel* channel : AudioManager::mChannels)
        {
            if (channel == nullptr || channel->mId <= mLastChannelId)
                continue;
            mNewChannels.push_back(channel);
        }
        std::sort(mNewChannels.begin(), mNewChannels.end(),
                  [](const AudioChannel* a, const AudioChannel* b) { return a->mId < b->mId; });
        for (AudioChannel* channel : mNewChannels)
        {
            if (channel->mId <= mLastChannelId)
                continue;
            mLastChannelId = channel->mId;
            if (!channel->mPersistent)
                PrintEvent(std::string("sound ") + channel->mCue.mName.c_str());
        }
        mNewChannels.clear();
        for (int32_t saves = mSaves.TakeProfileSaves(); saves > 0; --saves)
            PrintEvent("profile-save");
        if (!mQuit && !mApp.IsRunning())
        {
            mQuit = true;
            PrintEvent("quit");
        }
        if (World* world = World::Instance())
        {
            if (world->mIsRunning && !mWorldRunning)
                PrintEvent("world-start");
            mWorldRunning = world->mIsRunning;
        }
        const std::vector<GameScreen*> now = mScreens.GetScreens();
        for (const auto& [screen, name] : mStack)
            if (std::find(now.begin(), now.end(), screen) == now.end() && !IsBefore(screen, name))
                PrintEvent("exit " + name);
        std::vector<std::pair<GameScreen*, std::string>> stack;
        for (GameScreen* screen : now)
        {
            const auto known = std::find_if(mStack.begin(), mStack.end(),
                                            [screen](const auto& entry) { return entry.first == screen; });
            if (known == mStack.end())
                PrintEvent(std::string("push ") + screen->GetName());
            stack.emplace_back(screen, screen->GetName());
        }
        mStack = std::move(stack);
        WatchFocus();
    }

    void WatchFocus()
    {
        const std::string name = FocusName(false);
        if (name != mFocusName)
            PrintEvent("focus " + name);
        mFocusName = name;
    }

    App& mApp;
    ScreenManager& mScreens;
    WatchedSaveDevice& mSaves;
    InputScript mInput;
    std::vector<std::pair<GameScreen*, std::string>> mStack;
    // The gameplay layer the tool's screens go over (and the launch screen on its way out).
    // By place and name: a screen of the tool's may take the place a screen of these left (the
    // launch screen's), so the place alone does not tell them apart.
    std::vector<std::pair<const GameScreen*, std::string>> mBefore;
    std::vector<AudioChannel*> mNewChannels;
    int32_t mLastChannelId = -1;
    bool mQuit = false;
    bool mWorldRunning = false;
    std::string mFocusName = "none";
    // The device in use at the start, which each try of a walk starts from.
    bool mWalkUseMouse;
};

int Run(const Arguments& arguments, const std::vector<Event>& events)
{
    const std::filesystem::path documents = MakeSampleDocuments("ScreenRun");
    MountSampleContent(arguments.mContent, documents.string());
    std::error_code copyError;
    if (!arguments.mSaves.empty())
        std::filesystem::copy(arguments.mSaves, documents,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              copyError);
    if (copyError)
    {
        fprintf(stderr, "ScreenRun: cannot copy the saves of %s: %s\n", arguments.mSaves.c_str(),
                copyError.message().c_str());
        std::filesystem::remove_all(documents);
        return kExitUsage;
    }
    if (!ApplySampleOptions(arguments.mOptions))
    {
        std::filesystem::remove_all(documents);
        return kExitUsage;
    }
    if (arguments.mHasClock)
    {
        sClock = arguments.mClock;
        sUtcNowSource = &FixedClock;
    }
    ConfigOptions::X = arguments.mWidth;
    ConfigOptions::Y = arguments.mHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;
    SetUrlOpener(&OpenUrlHere);

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("ScreenRun", static_cast<uint32_t>(arguments.mWidth),
                           static_cast<uint32_t>(arguments.mHeight)))
        {
            fprintf(stderr, "ScreenRun: the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return kExitFailed;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        App* app = &StartSampleGame();
        // The held launch screen leaves before its boot load's end, which lets the menus' animations
        // play.
        app->mGuiAnimationFlag = true;
        KeepSampleOptionsAsCommandLine(arguments.mOptions, sOptionArguments);
        // The start-up's order: the local device over the run's own per-user folder, then the
        // profile, over which the command line's options hold.
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, documents.string());
        PCSaveDevice local;
        local.Init();
        sLocalSaveDevice = &local;
        ProfileManager::LoadStartUpProfile();
        ConfigOptions::ApplyCommandLine();
        ConfigOptions::RequireFocusToUpdate = false;
        if (ImGui::GetCurrentContext() == nullptr)
            DebugGui2::Init(nullptr);
        ImGui::GetIO().IniFilename = nullptr;
        PlayerManager& players = PlayerManager::Instance();
        if (players.GetFirstPlayerInput() == nullptr)
            players.AssignController(players.AddPlayer(0), InputHandler::MousePlayerIndex);

        WatchedSaveDevice watched(local);
        sLocalSaveDevice = &watched;
        {
            ScreenRun run(*app, renderer.GetSdlWindow(), watched);
            if (!run.Push(arguments.mScreen))
            {
                fprintf(stderr, "ScreenRun: no screen %s\n", arguments.mScreen.c_str());
                status = kExitUsage;
            }
            if (arguments.mWalk && status == 0)
            {
                run.Walk(arguments.mScreen, "key");
                run.Walk(arguments.mScreen, "pad");
            }
            int32_t steps = arguments.mWalk ? 1 : arguments.mSteps;
            if (steps == 0)
            {
                steps = kDefaultSteps;
                for (const Event& event : events)
                    steps = std::max(steps, event.mStep + 1);
            }
            for (int32_t step = 1; step <= steps && status == 0; ++step)
                if (!run.Step(step, events))
                    status = kExitUsage;
            if (status == 0)
            {
                run.PrintScreens();
                if (!arguments.mPng.empty())
                    run.Draw(arguments.mPng, status);
            }
        }
        LoadTaskScheduler.WaitIdle();
        sLocalSaveDevice = nullptr;
        fflush(stdout);
        VEL_DELETE(app);
        cleanExitInputSystem();
    }
    SetUrlOpener(nullptr);
    sUtcNowSource = nullptr;
    ConfigOptions::sCommandLineArguments.clear();
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<Event> events;
    if (!arguments.mEvents.empty() && !ReadEvents(arguments.mEvents, events))
        return kExitUsage;
    SetAssertHandler(&PrintAssertLine);
    vel::Log::SetConsoleLevels(0);
    const int status = Run(arguments, events);
    SetAssertHandler(nullptr);
    return status;
}
