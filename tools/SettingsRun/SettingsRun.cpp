// Runs the pause and settings screens over the sample game, headless, and prints what they do:
//
//   SettingsRun CONTENT [MAP] --script FILE [--option K=V]... [--monitor WxH:W1xH1,W2xH2,...]...
//
// Each --monitor is a display of that desktop size with those modes (the first is the current
// display); without one the platform's displays serve.
//
// The sample game starts on CONTENT (the game's own start-up on the headless renderer at
// 1920x1080); with MAP that map is begun, without it no map runs. FILE is played one command a
// line ('#' and empty lines are skipped):
//   pause                    the player's pause handling opens the pause screen ("PauseScreen")
//   mainmenu                 the screen manager goes to the main menu
//   press NAME               presses the component registered as NAME on the top menu screen
//   select NAME              selects it (the cursor moved onto it)
//   control NAME             a press of that control, for one update
//   pad BUTTON               a press of that game pad button (its name, e.g. "Start", or its
//                            number) and of the controls bound to it, for one update of the top
//                            menu screen's input
//   saved OPTION             once the queued saves reached the disk, "saved <OPTION> <value>"
//                            from the current profile's settings file ("none" without it there)
//   step N [DT]              N updates of the screen manager (default step 1/60 s)
//   minutes M                the last save M minutes ago; -1: no save or load yet
//   lua CODE                 a chunk in the game's Lua state
//   option K=V               sets an option
//   category VALUE           presses the settings screen's button of that category
//   row-press OPTION         presses the row of OPTION
//   row-change OPTION VALUE  the row's value-changed handler with that number box value or slider
//                            position
//   row-hover OPTION         the cursor onto the row of OPTION, row-leave OPTION off it
//   language CODE            presses the language screen's button of that code
//   pick W H                 presses the resolution screen's button of that mode
//   wait SECONDS             updates of 1/60 s for that long
//   until SCREEN             updates of 1/60 s until a screen of that name is on the stack (at most
//                            6000 updates): for what waits on a worker, whose speed is not fixed
//   confirm, cancel          presses the top dialog's confirm or cancel button
//   key NAME                 that key (engine key name: "Z", "Escape", "CapsLock") down for one
//                            update, then up for one
//   mouse BUTTON             "left", "right", "middle", "x1" or "x2" held for one update, then
//                            released for one
//   draw                     one frame drawn as the game draws it
//   dump                     the state below
// It prints, as they happen, "push <screen> <type hex>" and "pop <screen>" for the stack, "dialog
// <text key>" for each dialog pushed, "call UpdateConfigOptionCache" and "call OnLanguageChanged"
// per call of those script functions, "language <code>" when the game's language changed,
// "resolution <W> <H>" per display size requested (the tool takes it at once, as the window would),
// "display-change" per move to another display requested, "preview <channel member> <channel id>
// volume <v>" after a volume row changed or the cursor moved onto or off it, "option DisplayIndex <i>" when a
// dialog's answer writes it,
// "refresh-texts <screen>" per screen whose texts a language change refreshed and "world-clear"
// when the world's frames drop to 0. "dump" prints "screen <name>
// <state> <transition position>" per stacked screen top-down, "comp <member name> enabled <0|1>
// visible <0|1> opacity <o> target <t> colour <AARRGGBB> text «<text>»" per component of the top menu
// screen (the text's colour for a button or a text box, the component's own for any other; its text
// empty), "mixing Pause <v> LowPass <v>", "world frames <n> running <0|1> start-pending <0|1>",
// "category <CurrentSettingsCategory> rows <n> first <i> visible <n>" over a settings screen, one
// "row <i> <option> <toggle|numbox|slider> <data name> step <s> value «<shown value>» enabled <0|1>
// colour <AARRGGBB>" per option row (a toggle's line ends in " picture <on|off|->": the On or Off
// picture of its style it shows, or neither), each followed by "row-area <i> <option> at <x> <y> <w>
// <h> frame <height> selected <0|1> edited <0|1>" (its area for the cursor, the height of the frame
// drawn behind a number box's or a dropdown's value, 0 for none, and whether it has the selection
// and is in edit mode), and
// "mode <W> <H> selected <0|1>" per button of a resolution screen, "tab <mouse|gamepad>" and one
// "binding <control> keys <codes> mouse <m> pad <button> text «<key text>»" per listed control of a
// key mapping screen (lists comma-separated, "-" when empty or none), "subtitles-on-top <0|1>".
// Over a key mapping screen "row-press CONTROL" presses that control's row and runs one update;
// "capture <control|->" prints when the capture changes, "tab <mouse|gamepad>" when the tab does,
// a "binding" line when a listed control's binding or shown text changes, and "controls-file
// <file> <size>" when a controls file is written. Assertions print as
// "ASSERT <message>". Exit status 0; 1 when the renderer does not start or the map does not load; 2 for a wrong command
// line, an unknown option or a script line that is no command.
//
// What the screens ask of the rest of the game prints as it happens, too: "sound <cue>" per cue
// played, "save-profile <name> spinner <0|1> async <0|1>" per local profile save,
// "valid-checkpoint <profile> <0|1>" per checkpoint marker written, "apply-options" per
// application of the options, "analytics start|end" per analytics session started or ended,
// "rumble <left> <right> <seconds>" per rumble asked of a player and "reset-audio" per reset of
// all sound.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/ManualAudioMix.h"
#include "../Common/SampleGame.h"
#include "../Common/ScriptCommands.h"
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"
#include "Code/GUI/ScreenManager/Screens/LanguageScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/ResolutionScreen.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformAnalytics.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/Player.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Monitors.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kLoadSteps = 20000;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// The script functions whose calls the tool prints ("call NAME"): each is wrapped to count its
// calls in a global of its own. The option refresh is defined when missing (the settings call it
// either way); the language hook only where the scripts define it, so a run without it shows none.
struct WatchedFunction
{
    const char* mName;
    const char* mCounter;
    const char* mWrap;
};
constexpr WatchedFunction kWatchedFunctions[] = {
    {"UpdateConfigOptionCache", "SettingsRunRefreshes",
     "SettingsRunRefreshes = 0\n"
     "local refresh = UpdateConfigOptionCache\n"
     "function UpdateConfigOptionCache( ... )\n"
     "  SettingsRunRefreshes = SettingsRunRefreshes + 1\n"
     "  if refresh then return refresh( ... ) end\n"
     "end\n"},
    {"OnLanguageChanged", "SettingsRunLanguageHooks",
     "SettingsRunLanguageHooks = 0\n"
     "local changed = OnLanguageChanged\n"
     "if changed then\n"
     "  function OnLanguageChanged( ... )\n"
     "    SettingsRunLanguageHooks = SettingsRunLanguageHooks + 1\n"
     "    return changed( ... )\n"
     "  end\n"
     "end\n"},
};

// The displays of --monitor.
class FixedMonitors : public IMonitorProvider
{
public:
    std::vector<MonitorDesc> mMonitors;
    void Collect(std::vector<MonitorDesc>& monitors) override { monitors = mMonitors; }
    void GetDpiScale(float& x, float& y) override
    {
        x = 1.0f;
        y = 1.0f;
    }
};

// "WxH:W1xH1,W2xH2,..." into a display; false when malformed.
bool ParseMonitor(const std::string& text, MonitorDesc& monitor)
{
    unsigned width = 0;
    unsigned height = 0;
    int used = 0;
    if (sscanf(text.c_str(), "%ux%u:%n", &width, &height, &used) != 2 || used == 0)
        return false;
    monitor.mDefaultResolution = {width, height};
    std::stringstream modes(text.substr(static_cast<size_t>(used)));
    std::string mode;
    while (std::getline(modes, mode, ','))
    {
        if (sscanf(mode.c_str(), "%ux%u", &width, &height) != 2)
            return false;
        monitor.mResolutions.push_back({width, height});
    }
    return !monitor.mResolutions.empty();
}

// "refresh-texts <screen>" per screen the screen manager refreshes after a language change.
void PrintTextsRefreshed(MenuScreen& screen)
{
    printf("refresh-texts %s\n", screen.GetName());
}

int Usage()
{
    fprintf(stderr, "usage: SettingsRun CONTENT [MAP] --script FILE [--option K=V]... [--monitor WxH:W1xH1,...]...\n");
    return kExitUsage;
}

const char* StateName(ScreenState state)
{
    return GetScreenStateName(state);
}

// The `count` arguments of a recorded call "<name> <first> ... <last>", split at its last spaces
// so that the first may be empty or hold spaces; empty when the call has fewer.
std::vector<std::string> CallArguments(const std::string& call, size_t count)
{
    std::vector<std::string> arguments(count);
    size_t end = call.size();
    for (size_t i = count; i-- > 1;)
    {
        const size_t space = call.rfind(' ', end - 1);
        if (space == std::string::npos || space == 0)
            return {};
        arguments[i] = call.substr(space + 1, end - space - 1);
        end = space;
    }
    const size_t space = call.find(' ');
    if (space == std::string::npos || space > end)
        return {};
    arguments[0] = call.substr(space + 1, end - space - 1);
    return arguments;
}

// While it lives, the calls the screens make into sound, saving, options, analytics and rumble
// print as the lines of the tool.
class CallPrints
{
public:
    CallPrints()
    {
        AudioManager::sPlayRecorder = [](const std::string& cue) { printf("sound %s\n", cue.c_str()); };
        AudioManager::sCallRecorder = [](const std::string& call) {
            if (call == "ResetAll")
                printf("reset-audio\n");
        };
        ProfileManager::sCallRecorder = [](const std::string& call) {
            const std::vector<std::string> arguments = CallArguments(call, 3);
            if (arguments.size() == 3)
                printf("save-profile %s spinner %s async %s\n", arguments[0].c_str(), arguments[1].c_str(),
                       arguments[2].c_str());
        };
        ProgressManager::sCallRecorder = [](const std::string& call) {
            const std::vector<std::string> arguments = CallArguments(call, 2);
            if (arguments.size() == 2)
                printf("valid-checkpoint %s %s\n", arguments[0].c_str(), arguments[1].c_str());
        };
        ConfigOptions::sApplyRecorder = [](const std::string&) { printf("apply-options\n"); };
        PlatformAnalytics::sCallRecorder = [](const std::string& call) {
            printf("analytics %s\n", call == "StartSession" ? "start" : "end");
        };
        Player::sCallRecorder = [](const std::string& call) {
            const std::vector<std::string> arguments = CallArguments(call, 3);
            if (arguments.size() == 3)
                printf("rumble %s %s %s\n", arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str());
        };
    }
    ~CallPrints()
    {
        AudioManager::sPlayRecorder = nullptr;
        AudioManager::sCallRecorder = nullptr;
        ProfileManager::sCallRecorder = nullptr;
        ProgressManager::sCallRecorder = nullptr;
        ConfigOptions::sApplyRecorder = nullptr;
        PlatformAnalytics::sCallRecorder = nullptr;
        Player::sCallRecorder = nullptr;
    }
    CallPrints(const CallPrints&) = delete;
    CallPrints& operator=(const CallPrints&) = delete;
};

// The game pad button of `name` (a button's name or its number); false for neither.
bool FindPadButton(const std::string& name, PadButtonCode& button)
{
    char* end = nullptr;
    const long number = strtol(name.c_str(), &end, 10);
    if (!name.empty() && *end == '\0')
    {
        button = static_cast<PadButtonCode>(number);
        return number >= 0 && number <= GamepadButtonId::RightThumbstick;
    }
    for (PadButtonCode code = 0; code <= GamepadButtonId::RightThumbstick; ++code)
    {
        if (name == GetGamepadButtonName(code))
        {
            button = code;
            return true;
        }
    }
    return false;
}

class SettingsRun
{
public:
    SettingsRun(App& app, std::filesystem::path documents)
        : mScreens(*app.GetScreenManager()),
          mDocuments(std::move(documents))
    {
        mStack = mScreens.GetScreens();
        for (GameScreen* screen : mStack)
            mNames[screen] = screen->GetName();
        if (World* world = World::Instance())
            mFrames = world->mFrameCount;
        lua_State* state = ScriptManager::LuaInterface.GetState();
        for (const WatchedFunction& function : kWatchedFunctions)
            if (state != nullptr && luaL_dostring(state, function.mWrap) != 0)
                lua_pop(state, 1);
        ScreenManager::sTextsRefreshedHook = &PrintTextsRefreshed;
    }
    ~SettingsRun() { ScreenManager::sTextsRefreshedHook = nullptr; }
    SettingsRun(const SettingsRun&) = delete;
    SettingsRun& operator=(const SettingsRun&) = delete;

    // False for a line that is no command.
    bool Run(const std::vector<std::string>& words, const std::string& rest)
    {
        const std::string& verb = words[0];
        const size_t count = words.size();
        bool known = true;
        if (verb == "pause" && count == 1)
        {
            Player* player = PlayerManager::Instance().GetFirstPlayer();
            if (player != nullptr)
            {
                player->RequestPause();
                player->OpenPauseScreen();
            }
        }
        else if (verb == "mainmenu" && count == 1)
            mScreens.GoToMainMenu();
        else if ((verb == "press" || verb == "select") && count == 2)
            known = PressOrSelect(words[1], verb == "press");
        else if (verb == "control" && count == 2)
            known = PressControl(words[1]);
        else if (verb == "pad" && count == 2)
            known = PressPadButton(words[1]);
        else if (verb == "saved" && count == 2)
            PrintSavedOption(words[1]);
        else if (verb == "step" && (count == 2 || count == 3))
            Step(atoi(words[1].c_str()), count == 3 ? static_cast<float>(atof(words[2].c_str())) : kStep);
        else if (verb == "minutes" && count == 2)
            SetMinutes(atoi(words[1].c_str()));
        else if (verb == "lua" && count >= 2)
            known = RunLua(rest);
        else if (verb == "option" && count == 2)
        {
            const size_t equals = rest.find('=');
            known = equals != std::string::npos &&
                    ConfigOptions::SetFromString(rest.substr(0, equals), rest.substr(equals + 1));
        }
        else if (verb == "category" && count == 2)
            known = PressCategory(atoi(words[1].c_str()));
        else if ((verb == "row-hover" || verb == "row-leave") && count == 2)
            HoverRow(words[1], verb == "row-hover");
        else if ((verb == "row-press" && count == 2) || (verb == "row-change" && count == 3))
            known = ChangeRow(words[1], verb == "row-press",
                              count == 3 ? static_cast<float>(atof(words[2].c_str())) : 0.0f);
        else if (verb == "language" && count == 2)
            PressLanguage(words[1]);
        else if (verb == "pick" && count == 3)
            PickMode(atoi(words[1].c_str()), atoi(words[2].c_str()));
        else if (verb == "wait" && count == 2)
            Step(static_cast<int32_t>(std::lround(atof(words[1].c_str()) / kStep)), kStep);
        else if (verb == "until" && count == 2)
            StepUntil(words[1]);
        else if ((verb == "confirm" || verb == "cancel") && count == 1)
            AnswerDialog(verb == "confirm");
        else if (verb == "key" && count == 2)
            known = TapKey(words[1]);
        else if (verb == "mouse" && count == 2)
            known = ClickMouse(words[1]);
        else if (verb == "dump" && count == 1)
            Dump();
        else if (verb == "draw" && count == 1)
            DrawFrame();
        else
            known = false;
        Watch();
        return known;
    }

private:
    MenuScreen* TopMenu() const { return dynamic_cast<MenuScreen*>(mScreens.GetTopMenuScreen(true)); }

    bool PressOrSelect(const std::string& name, bool press)
    {
        MenuScreen* menu = TopMenu();
        // The registry takes a member's name without its "m".
        const std::string key = name.size() > 1 && name[0] == 'm' ? name.substr(1) : name;
        GUIComponent* component = menu != nullptr ? menu->GetComponent(key) : nullptr;
        if (component == nullptr)
        {
            printf("no component %s on %s\n", name.c_str(), menu != nullptr ? menu->GetName() : "no menu");
            return true;
        }
        if (press)
        {
            component->Press(component->GetPosition());
            return true;
        }
        menu->MoveCursorToComponent(component);
        menu->SelectComponent(component);
        return true;
    }

    MiscSettingsScreen* Settings() const { return dynamic_cast<MiscSettingsScreen*>(TopMenu()); }

    bool PressCategory(int32_t category)
    {
        MiscSettingsScreen* settings = Settings();
        GUIComponentButton* button = settings != nullptr ? settings->GetCategoryButton(category) : nullptr;
        if (button == nullptr)
            printf("no category %d\n", category);
        else
            button->Press(button->GetPosition());
        return true;
    }

    // Presses the language screen's button of `code`; "language <code>" when the game's language
    // changed.
    void PressLanguage(const std::string& code)
    {
        auto* screen = dynamic_cast<LanguageScreen*>(TopMenu());
        GUIComponentButton* button = nullptr;
        if (screen != nullptr)
            for (GUIComponentButton* candidate : screen->mLanguageButtons)
                if (candidate->mTag == code)
                    button = candidate;
        if (button == nullptr)
        {
            printf("no language %s\n", code.c_str());
            return;
        }
        const HashGuid before = Language::sCurrent.mCode;
        button->Press(button->GetPosition());
        Watch();
        if (Language::sCurrent.mCode != before)
            printf("language %s\n", Language::sCurrent.mCode.c_str());
    }

    void PickMode(int32_t width, int32_t height)
    {
        auto* screen = dynamic_cast<ResolutionScreen*>(TopMenu());
        for (size_t i = 0; screen != nullptr && i < screen->mDisplayModes.size(); ++i)
        {
            if (screen->mDisplayModes[i] != std::make_pair(width, height))
                continue;
            GUIComponentButton* button = screen->mResolutionButtons[i];
            button->Press(button->GetPosition());
            return;
        }
        printf("no mode %d %d\n", width, height);
    }

    void AnswerDialog(bool confirm)
    {
        MenuScreen* menu = TopMenu();
        GUIComponentButton* button = nullptr;
        if (menu != nullptr)
            button = confirm ? menu->mConfirmButton : menu->mCancelButton;
        if (button == nullptr)
        {
            printf("no %s button on %s\n", confirm ? "confirm" : "cancel",
                   menu != nullptr ? menu->GetName() : "no menu");
            return;
        }
        button->Press(button->GetPosition());
    }

    GUIComponent* FindRow(const std::string& option) const
    {
        MiscSettingsScreen* settings = Settings();
        if (settings != nullptr)
            for (GUIComponent* candidate : settings->mRows)
                if (candidate->mTag == option)
                    return candidate;
        printf("no row %s\n", option.c_str());
        return nullptr;
    }

    // The cursor onto or off the row of `option`, then its volume preview's state.
    void HoverRow(const std::string& option, bool over)
    {
        GUIComponent* row = FindRow(option);
        if (row == nullptr)
            return;
        if (over)
            row->OnMouseOver();
        else
            row->OnMouseOff();
        PrintPreview(option);
    }

    // "preview <channel member> <channel id or 0> volume <v>" for a volume row's sample.
    void PrintPreview(const std::string& option) const
    {
        MiscSettingsScreen* settings = Settings();
        if (settings == nullptr)
            return;
        const MiscSettingsScreen::VolumePreview preview = settings->FindVolumePreview(option);
        if (preview.mChannel == nullptr)
            return;
        const char* member = option == "MasterVolume"     ? "mMasterPreviewChannel"
                             : option == "MusicVolume"    ? "mMusicPreviewChannel"
                             : option == "AmbienceVolume" ? "mAmbiencePreviewChannel"
                             : option == "FxVolume"       ? "mFxPreviewChannel"
                                                          : "mDialoguePreviewChannel";
        printf("preview %s %d volume %.2f\n", member, *preview.mChannel,
               *preview.mChannel != 0 ? AudioManager::GetVolume(*preview.mChannel) : 0.0f);
    }

    // The row of `option` pressed, or its number box value or slider position set with notification.
    bool ChangeRow(const std::string& option, bool press, float value)
    {
        if (auto* keys = dynamic_cast<KeyMappingScreen*>(TopMenu()); keys != nullptr && press)
        {
            PressControlRow(*keys, option);
            return true;
        }
        GUIComponent* row = FindRow(option);
        if (row == nullptr)
            return true;
        if (press)
            row->Press(row->GetPosition());
        else if (auto* box = dynamic_cast<GUIComponentNumBox*>(row))
            box->SetValue(value, true);
        else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            slider->SetValue(value, true);
        PrintOption(option);
        PrintPreview(option);
        mDisplayIndex = ConfigOptions::DisplayIndex;
        return true;
    }

    // Presses the row of `control`, then one update (the capture sees everything up).
    void PressControlRow(KeyMappingScreen& screen, const std::string& control)
    {
        for (KeyMappingScreen::RemappableButtonComponent* row : screen.mRemappableButtons)
        {
            if (row->GetControl()->mName != control)
                continue;
            row->Press(row->GetPosition());
            Watch();
            Step(1, kStep);
            return;
        }
        printf("no row %s\n", control.c_str());
    }

    // The platform input rolled forward as a frame does, then one update of the screens.
    void InputUpdate()
    {
        UpdatePlatformInputSystem(0, 0);
        Step(1, kStep);
    }

    // One frame drawn as the game draws it: the components that are placed as they are drawn (a
    // row's label) take their places.
    static void DrawFrame()
    {
        if (!RenderCommands::CanWrite())
            RenderCommands::WaitUntilCanWrite();
        App::Instance()->Draw(kStep);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }

    bool TapKey(const std::string& name)
    {
        KeyCode key = 0;
        while (key < KeyMappingScreen::kKeyCodeLimit && name != GetKeyName(key))
            ++key;
        if (key == KeyMappingScreen::kKeyCodeLimit)
            return false;
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, 1, 0);
        InputUpdate();
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, 0, 0);
        InputUpdate();
        UpdatePlatformInputSystem(0, 0);
        return true;
    }

    static void SendMouse(uint32_t message, uint64_t wParam)
    {
        MSG record;
        record.message = message;
        record.wParam = wParam;
        record.lParam = 0;
        OnPlatformWindowMessage(nullptr, record);
    }

    bool ClickMouse(const std::string& name)
    {
        struct Button
        {
            const char* mName;
            uint32_t mDown;
            uint32_t mUp;
            uint64_t mSide;
        };
        static constexpr Button kButtons[] = {{"left", WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
                                              {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
                                              {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
                                              {"x1", WM_XBUTTONDOWN, WM_XBUTTONUP, 1u << 16},
                                              {"x2", WM_XBUTTONDOWN, WM_XBUTTONUP, 2u << 16}};
        for (const Button& button : kButtons)
        {
            if (name != button.mName)
                continue;
            SendMouse(button.mDown, button.mSide);
            InputUpdate();
            SendMouse(button.mUp, button.mSide);
            InputUpdate();
            UpdatePlatformInputSystem(0, 0);
            return true;
        }
        return false;
    }

    static std::string BindingLine(const Control& control, const KeyMappingScreen& screen)
    {
        std::string keys;
        for (KeyCode key : control.mKeys)
            keys += (keys.empty() ? "" : ",") + std::to_string(key);
        std::string text;
        for (const KeyMappingScreen::RemappableButtonComponent* row : screen.mRemappableButtons)
            if (row->GetControl() == &control)
                text = row->GetKeyText()->GetTextCopy();
        return "binding " + control.mName + " keys " + (keys.empty() ? "-" : keys) + " mouse " +
               (control.HasMouseButton() ? std::to_string(control.mMouseButton) : "-") + " pad " +
               (control.mHasGamepadButton ? GetGamepadButtonName(control.mGamepadButton) : "-") + " text «" + text +
               "»";
    }

    // The key mapping screen's capture, tab and bindings, and the controls files written, since the
    // last look.
    void WatchKeyMapping()
    {
        const Control* capture = KeyMappingScreen::sRemappingControl;
        if (capture != mCapture)
            printf("capture %s\n", capture != nullptr ? capture->mName.c_str() : "-");
        mCapture = capture;
        auto* screen = dynamic_cast<KeyMappingScreen*>(TopMenu());
        if (screen != nullptr)
        {
            const char* tab = screen->IsMouseTabCurrent() ? "mouse" : "gamepad";
            if (mTab != tab)
                printf("tab %s\n", tab);
            mTab = tab;
            for (const Control* control : screen->mControls)
            {
                const std::string line = BindingLine(*control, *screen);
                std::string& seen = mBindings[control->mName];
                if (seen != line && !seen.empty())
                    printf("%s\n", line.c_str());
                seen = line;
            }
        }
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(mDocuments, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            if (it->path().extension() != ".ctrls" || !it->is_regular_file(error))
                continue;
            const auto size = it->file_size(error);
            const auto stamp = it->last_write_time(error).time_since_epoch().count();
            auto& seen = mControlsFiles[it->path().filename().string()];
            if (seen == std::make_pair(static_cast<uint64_t>(size), static_cast<int64_t>(stamp)))
                continue;
            seen = {static_cast<uint64_t>(size), static_cast<int64_t>(stamp)};
            printf("controls-file %s %ju\n", it->path().filename().string().c_str(), static_cast<uintmax_t>(size));
        }
    }

    static void PrintOption(const std::string& option)
    {
        if (const ConfigOption* row = ConfigOptions::FindOption(option))
            printf("option %s %s\n", option.c_str(), ConfigOptions::PlainText(*row).c_str());
    }

    // " picture on" or " picture off" when a toggle shows its style's On or Off picture,
    // " picture -" when it shows neither.
    static const char* TogglePicture(const GUIComponentButton& toggle)
    {
        const GameAssetManager* assets = GameAssetManager::sInstance;
        if (assets == nullptr || !toggle.mNormalTexture.IsValid())
            return " picture -";
        if (toggle.mNormalTexture == assets->FindTextureHandle(toggle.mData.Graphic))
            return " picture on";
        if (toggle.mNormalTexture == assets->FindTextureHandle(toggle.mData.AlternateGraphic))
            return " picture off";
        return " picture -";
    }

    static void DumpRows(const MiscSettingsScreen& settings)
    {
        for (size_t i = 0; i < settings.mRows.size(); ++i)
        {
            GUIComponent* row = settings.mRows[i];
            const char* kind = "toggle";
            float step = 0.0f;
            GUIComponentTextBox* shown = nullptr;
            if (auto* box = dynamic_cast<GUIComponentNumBox*>(row))
            {
                kind = "numbox";
                step = box->mStep;
                shown = box->GetValueText();
            }
            else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            {
                kind = "slider";
                shown = slider->GetValueText();
            }
            else if (auto* dropdown = dynamic_cast<GUIComponentDropdown*>(row))
            {
                kind = "dropdown";
                shown = dropdown->GetValueText();
            }
            const char* picture = "";
            if (auto* toggle = dynamic_cast<GUIComponentButton*>(row); toggle != nullptr && shown == nullptr)
            {
                shown = toggle->GetTextBox();
                picture = TogglePicture(*toggle);
            }
            // The frame behind a number box's or a dropdown's value, drawn where the row stands.
            int32_t frameHeight = 0;
            if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(row))
            {
                frame->GetBackground()->SetPosition(frame->GetScreenPosition());
                frameHeight = frame->GetBackground()->GetBounds().height;
            }
            const Rectangle bounds = row->GetScreenBounds();
            printf("row %zu %s %s %s step %g value «%s» enabled %d colour %08X%s\n", i, row->mTag.c_str(), kind,
                   row->mDataName.c_str(), static_cast<double>(step),
                   shown != nullptr ? shown->GetTextCopy().c_str() : "", row->IsEnabled() ? 1 : 0,
                   shown != nullptr ? shown->mTextColor.ToArgb() : 0u, picture);
            printf("row-area %zu %s at %d %d %d %d frame %d selected %d edited %d\n", i, row->mTag.c_str(), bounds.x,
                   bounds.y, bounds.width, bounds.height, frameHeight, settings.GetSelectedComponent() == row ? 1 : 0,
                   settings.mEditedRow == row ? 1 : 0);
        }
    }

    bool PressControl(const std::string& name)
    {
        const Control* control = Controls::GetControl(HashGuid(name.c_str()));
        InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
        MenuScreen* menu = TopMenu();
        if (control == nullptr || input == nullptr)
            return false;
        input->SetControlState(control, InputHandler::kControlPressed);
        // As the screen manager hands input down: from the top, until a screen keeps it.
        const std::vector<GameScreen*> stack = mScreens.GetScreens();
        for (auto it = stack.rbegin(); menu != nullptr && it != stack.rend(); ++it)
        {
            auto* screen = dynamic_cast<MenuScreen*>(*it);
            if (screen == nullptr || screen->IsExiting())
                continue;
            if (screen->HandleInput(input, kStep) || screen->mBlocksInputBelow)
                break;
        }
        input->SetControlState(control, 0);
        return true;
    }

    // The option's value in the current profile's settings file ("<name> = <value>" lines), found
    // in the per-user folder once the save worker is idle.
    void PrintSavedOption(const std::string& option) const
    {
        LoadTaskScheduler.WaitIdle();
        const std::string fileName = ProfileManager::sCurrentProfileName + ProfileManager::kSettingsExtension;
        std::string value = "none";
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mDocuments, error))
        {
            if (entry.path().filename() != fileName)
                continue;
            std::ifstream file(entry.path());
            std::string line;
            while (std::getline(file, line))
            {
                const size_t name = line.find_first_not_of(" \t");
                const size_t equals = line.find('=');
                if (name == std::string::npos || equals == std::string::npos ||
                    line.compare(name, option.size(), option) != 0 ||
                    line.find_first_not_of(" \t", name + option.size()) != equals)
                    continue;
                const size_t first = line.find_first_not_of(" \t", equals + 1);
                const size_t last = line.find_last_not_of(" \t\r");
                value = first != std::string::npos ? line.substr(first, last - first + 1) : "";
            }
        }
        printf("saved %s %s\n", option.c_str(), value.c_str());
    }

    // The button down for one pass of the top menu screen's input, then up again.
    bool PressPadButton(const std::string& name)
    {
        PadButtonCode button = 0;
        InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
        if (!FindPadButton(name, button) || input == nullptr)
            return false;
        input->SetGamepadButtonState(button, true);
        // The controls bound to the button are pressed with it, as an update of the input reads them.
        std::vector<const Control*> bound;
        for (const auto& entry : Controls::sControlsById)
        {
            const Control* control = entry.second;
            if (control != nullptr && control->mHasGamepadButton && control->mGamepadButton == button)
                bound.push_back(control);
        }
        for (const Control* control : bound)
            input->SetControlState(control, InputHandler::kControlPressed | InputHandler::kControlDown);
        if (MenuScreen* menu = TopMenu())
            menu->HandleInput(input, kStep);
        for (const Control* control : bound)
            input->SetControlState(control, 0);
        input->SetGamepadButtonState(button, false);
        return true;
    }

    void Step(int32_t updates, float dt)
    {
        for (int32_t i = 0; i < updates; ++i)
        {
            mScreens.Update(dt);
            // The sound steps with the screens, so that fades and mixing move as in the game, and
            // its clock runs as the device's does: a cue that ended is released and its finished
            // callbacks run (the pause screen's takeover counts down from one).
            MixManualAudio(dt, mMix);
            AudioManager::Update(dt);
            Watch();
        }
    }

    void StepUntil(const std::string& name)
    {
        constexpr int32_t kMaxUpdates = 6000;
        const auto shown = [&] {
            const std::vector<GameScreen*> screens = mScreens.GetScreens();
            return std::any_of(screens.begin(), screens.end(),
                               [&](const GameScreen* screen) { return name == screen->GetName(); });
        };
        for (int32_t i = 0; i < kMaxUpdates && !shown(); ++i)
            Step(1, kStep);
    }

    static void SetMinutes(int32_t minutes)
    {
        if (minutes < 0)
        {
            ProgressManager::sLastSaveTime = DateTime();
            ProgressManager::sLastLoadTime = DateTime();
            return;
        }
        DateTime last;
        // A few seconds past the mark keep the whole minutes however long the run takes.
        last.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - static_cast<int64_t>(minutes) * 60 - 5);
        ProgressManager::sLastSaveTime = last;
    }

    static bool RunLua(const std::string& code)
    {
        lua_State* state = ScriptManager::LuaInterface.GetState();
        if (state == nullptr)
            return false;
        if (luaL_dostring(state, code.c_str()) != 0)
        {
            printf("lua error %s\n", lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        return true;
    }

    // The stack's changes, the dialogs pushed, the scripts' refreshes and the world's clear since
    // the last look.
    void Watch()
    {
        const std::vector<GameScreen*> now = mScreens.GetScreens();
        bool keyMappingClosed = false;
        for (GameScreen* screen : mStack)
        {
            if (std::find(now.begin(), now.end(), screen) != now.end())
                continue;
            printf("pop %s\n", mNames[screen].c_str());
            keyMappingClosed = keyMappingClosed || mNames[screen] == "KeyMappingScreen";
        }
        // The controls file its exit queued is on disk once the save worker is idle.
        if (keyMappingClosed)
            LoadTaskScheduler.WaitIdle();
        for (GameScreen* screen : now)
        {
            if (std::find(mStack.begin(), mStack.end(), screen) != mStack.end())
                continue;
            mNames[screen] = screen->GetName();
            printf("push %s 0x%x\n", screen->GetName(), screen->GetType());
            if (auto* question = dynamic_cast<ExitConfirmDialog*>(screen))
                printf("dialog %s\n", question->GetTextKey().c_str());
            else if (auto* message = dynamic_cast<MessageDialog*>(screen))
                printf("dialog %s\n", message->GetTextKey().c_str());
        }
        mStack = now;

        lua_State* state = ScriptManager::LuaInterface.GetState();
        for (size_t i = 0; state != nullptr && i < std::size(kWatchedFunctions); ++i)
        {
            lua_getglobal(state, kWatchedFunctions[i].mCounter);
            const lua_Integer calls = lua_tointeger(state, -1);
            lua_pop(state, 1);
            for (; mCalls[i] < calls; ++mCalls[i])
                printf("call %s\n", kWatchedFunctions[i].mName);
        }
        // A dialog's answer writes the display option itself.
        if (ConfigOptions::DisplayIndex != mDisplayIndex)
            PrintOption("DisplayIndex");
        mDisplayIndex = ConfigOptions::DisplayIndex;
        if (App::Exists() && App::Instance()->mDisplayChangePending)
        {
            App::Instance()->mDisplayChangePending = false;
            printf("display-change\n");
        }
        // The tool is the window: a requested size is taken at once.
        if (App::Exists() && App::Instance()->mResolutionChangePending)
        {
            App& app = *App::Instance();
            app.mResolutionChangePending = false;
            ConfigOptions::X = app.mPendingWidth;
            ConfigOptions::Y = app.mPendingHeight;
            printf("resolution %d %d\n", app.mPendingWidth, app.mPendingHeight);
        }
        WatchKeyMapping();
        if (World* world = World::Instance())
        {
            if (mFrames > 0 && world->mFrameCount == 0)
                printf("world-clear\n");
            mFrames = world->mFrameCount;
        }
    }

    void Dump()
    {
        const std::vector<GameScreen*> stack = mScreens.GetScreens();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            printf("screen %s %s %.3f\n", (*it)->GetName(), StateName((*it)->GetScreenState()),
                   (*it)->GetTransitionPosition());
        if (MenuScreen* menu = TopMenu())
        {
            for (GUIComponent* component : menu->GetComponents())
            {
                const uint32_t type = component->GetComponentType();
                std::string text;
                // The text's colour for a button or a text box, the component's own otherwise.
                uint32_t colour = component->mColor.ToArgb();
                if (type == GUIComponentButton::kComponentType)
                {
                    auto* button = static_cast<GUIComponentButton*>(component);
                    text = button->GetTextCopy();
                    colour = button->GetTextBox() != nullptr ? button->GetTextBox()->mTextColor.ToArgb() : 0u;
                }
                else if (type == GUIComponentTextBox::kComponentType)
                {
                    const auto* shown = static_cast<GUIComponentTextBox*>(component);
                    text = shown->GetTextCopy();
                    colour = shown->mTextColor.ToArgb();
                }
                printf("comp m%s enabled %d visible %d opacity %.3f target %.3f colour %08X text «%s»\n",
                       component->mDataName.c_str(), component->IsEnabled() ? 1 : 0, component->mIsHidden ? 0 : 1,
                       component->mOpacity, component->mTargetOpacity, colour, text.c_str());
            }
            if (auto* settings = dynamic_cast<MiscSettingsScreen*>(menu))
                printf("category %d rows %zu first %d visible %d\n", ConfigOptions::CurrentSettingsCategory,
                       settings->mRows.size(), settings->mFirstVisibleRow, settings->mVisibleRows);
            if (auto* settings = dynamic_cast<MiscSettingsScreen*>(menu))
                DumpRows(*settings);
            if (auto* modes = dynamic_cast<ResolutionScreen*>(menu))
                for (size_t i = 0; i < modes->mDisplayModes.size(); ++i)
                    printf("mode %d %d selected %d\n", modes->mDisplayModes[i].first, modes->mDisplayModes[i].second,
                           modes->GetSelectedComponent() == modes->mResolutionButtons[i] ? 1 : 0);
            if (auto* keys = dynamic_cast<KeyMappingScreen*>(menu))
            {
                printf("tab %s\n", keys->IsMouseTabCurrent() ? "mouse" : "gamepad");
                for (const Control* control : keys->mControls)
                    printf("%s\n", BindingLine(*control, *keys).c_str());
            }
        }
        const int32_t channel = AudioManager::GetMixingChannelId();
        printf("mixing Pause %.3f LowPass %.3f\n", AudioManager::GetParameter(channel, "Pause"),
               AudioManager::GetParameter(channel, "LowPass"));
        if (World* world = World::Instance())
            printf("world frames %d running %d start-pending %d\n", world->mFrameCount, world->mIsRunning ? 1 : 0,
                   world->mStartPending ? 1 : 0);
        InGameUI* ui = mScreens.GetInGameUI();
        printf("subtitles-on-top %d\n", ui != nullptr && ui->mSubtitlesOnTop ? 1 : 0);
    }

    ScreenManager& mScreens;
    std::filesystem::path mDocuments;
    const Control* mCapture = nullptr;
    std::string mTab;
    std::map<std::string, std::string> mBindings;
    std::map<std::string, std::pair<uint64_t, int64_t>> mControlsFiles;
    std::vector<GameScreen*> mStack;
    std::map<GameScreen*, std::string> mNames;
    lua_Integer mCalls[std::size(kWatchedFunctions)] = {};
    int32_t mFrames = 0;
    int32_t mDisplayIndex = ConfigOptions::DisplayIndex;
    std::vector<float> mMix;
};

struct Arguments
{
    std::string mContent;
    std::string mMap;
    std::string mScript;
    std::vector<std::pair<std::string, std::string>> mOptions;
    std::vector<MonitorDesc> mMonitors;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    if (argc < 2)
        return false;
    arguments.mContent = std::filesystem::absolute(argv[1]).string();
    int first = 2;
    if (argc > 2 && argv[2][0] != '-')
    {
        arguments.mMap = argv[2];
        first = 3;
    }
    for (int i = first; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue)
            arguments.mScript = argv[++i];
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (argument == "--monitor" && hasValue)
        {
            MonitorDesc monitor;
            if (!ParseMonitor(argv[++i], monitor))
                return false;
            arguments.mMonitors.push_back(monitor);
        }
        else
            return false;
    }
    return !arguments.mScript.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<std::pair<std::vector<std::string>, std::string>> commands;
    if (!ReadScriptCommands(arguments.mScript, commands))
    {
        fprintf(stderr, "SettingsRun: cannot read %s\n", arguments.mScript.c_str());
        return kExitUsage;
    }
    SetAssertHandler(&PrintAssertLine);
    const std::filesystem::path documents = MakeSampleDocuments("SettingsRun");
    MountSampleContent(arguments.mContent, documents.string());
    if (!ApplySampleOptions(arguments.mOptions))
    {
        std::filesystem::remove_all(documents);
        return kExitUsage;
    }
    ConfigOptions::X = 1920;
    ConfigOptions::Y = 1080;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("SettingsRun", 1920, 1080))
        {
            fprintf(stderr, "SettingsRun: the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return kExitFailed;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
        App* app = &StartSampleGame();
        FixedMonitors monitors;
        monitors.mMonitors = arguments.mMonitors;
        // The game keeps its 1920 x 1080; the displays only offer their modes.
        if (!monitors.mMonitors.empty())
            Monitors::SetProvider(&monitors);
        // The game plays the first profile, as after the profile screen's first slot, and saves
        // on the local device over the run's own per-user folder.
        if (ProfileManager::sCurrentProfileName.empty())
            ProfileManager::sCurrentProfileName = ProfileManager::kFirstProfileName;
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, documents.string());
        PCSaveDevice saves;
        const bool savesReady = saves.Init();
        if (savesReady && sLocalSaveDevice == nullptr)
            sLocalSaveDevice = &saves;
        PlayerManager& players = PlayerManager::Instance();
        if (players.GetFirstPlayerInput() == nullptr)
            players.AssignController(players.AddPlayer(0), InputHandler::MousePlayerIndex);
        if (!arguments.mMap.empty() && !BeginSampleMap(*app, *World::Instance(), arguments.mMap, kStep, kLoadSteps))
        {
            fprintf(stderr, "SettingsRun: the map %s did not load\n", arguments.mMap.c_str());
            status = kExitFailed;
        }
        else
        {
            CallPrints prints;
            SettingsRun run(*app, documents);
            for (const auto& [words, rest] : commands)
            {
                if (!run.Run(words, rest))
                {
                    fprintf(stderr, "SettingsRun: not a command: %s %s\n", words[0].c_str(), rest.c_str());
                    status = kExitUsage;
                    break;
                }
            }
        }
        fflush(stdout);
        LoadTaskScheduler.WaitIdle();
        if (sLocalSaveDevice == &saves)
            sLocalSaveDevice = nullptr;
        if (savesReady)
            saves.Shutdown();
        VEL_DELETE(app);
        if (!monitors.mMonitors.empty())
            Monitors::SetProvider(nullptr);
        cleanExitInputSystem();
    }
    SetAssertHandler(nullptr);
    std::filesystem::remove_all(documents);
    return status;
}
