// Runs the platform input system on a window of its own and prints what it reads, one block per
// update: the keys, mouse and pads of the current generation and the input system's log lines.
//
//   InputProbe [--updates N] [--script FILE] [--content DIR] [--handler SLOT] [--glyphs]
//              [--cursors DIR] [--option NAME=VALUE]...
//
// The window is a real one when a display is there (Xvfb, say), else on SDL's offscreen driver.
// The input system starts as the game starts it, except that it updates without the window's focus
// (nothing here says whether the window is active). Each update pumps SDL's events through the
// window messages, then runs the input system's update. The script's lines "<update> <command>"
// act just before that update:
//   key down|up <SDL scancode name>        mouse move X Y
//   mouse down|up left|right|middle|x1|x2   wheel N
//   focus lost                              pad add VID PID   (hexadecimal; a virtual game pad)
//   pad button I <SDL button name> down|up  pad axis I <SDL axis name> RAW
//   pad remove I                            (I counts the pads the script added, from 0)
//   option NAME VALUE                       control-enabled NAME 0|1
//   gamepad-active 0|1
// Lines starting with '#' and empty lines are skipped. Without --updates the probe runs up to the
// last update the script names (at least update 0).
//
// Per update it prints
//   update <n> keys <codes> mouse <x> <y> delta <dx> <dy> down <slots> wheel <slot 1> pads <count>
// and per pad
//   pad <i> model <m> count <n> axes <six slots> trig <left> <right> down <codes> name <name>
// where lists are comma-separated ("-" when empty), values have three decimals, "trig" holds the
// trigger values the poll compared with its threshold, and "delta" is the mouse's move since the
// previous generation.
//
// With --handler the probe makes the first player on that controller slot and runs the players'
// input pass each update, printing
//   controls <n> <name>=<word> ...             (every control whose word is not 0)
//   vectors <n> move <x> <y> wasd <x> <y>
// and, after the OS cursor is applied (cursor files from --cursors, else beside the probe),
//   oscursor <n> <kind name> <image|none>
// checking that SDL's cursor is that kind's ("error oscursor ..." when not). With --glyphs it
// prints "glyph <n> <control> <path>" for every control after each update.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Linux/Code/WindowsCursorFactory.h"
#include "Linux/Code/WindowsCursors.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include "../Common/InputScript.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 270;

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    printf("log %.*s", static_cast<int>(length), line);
    if (length == 0 || line[length - 1] != '\n')
        printf("\n");
}

bool PrintReport(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    printf("assertion %s %s (%s:%u)\n", expression ? expression : "", message ? message : "", file, line);
    return true;
}

std::string Number(float value)
{
    char text[64];
    // A negated zero (a centred y axis) prints as 0.
    snprintf(text, sizeof(text), "%.3f", value + 0.0f);
    return text;
}

std::string Join(const std::vector<std::string>& items)
{
    if (items.empty())
        return "-";
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

void PrintUpdate(int32_t update)
{
    std::vector<std::string> keys;
    const TypedCharacterList typed = PlatformInput::GetTypedCharacters();
    for (uint32_t i = 0; i < typed.count; ++i)
        keys.push_back(std::to_string(typed.characters[i].code));
    std::vector<std::string> mouseDown;
    for (int32_t slot = 0; slot < static_cast<int32_t>(kMouseSlotCount); ++slot)
    {
        if (PlatformInput::IsButtonDown(InputDeviceKind::Mouse, slot, 0))
            mouseDown.push_back(std::to_string(slot));
    }
    const auto mouse = [](int32_t slot) { return PlatformInput::GetAxis(InputDeviceKind::Mouse, slot, 0); };
    const auto previous = [](int32_t slot) { return PlatformInput::GetPreviousAxis(InputDeviceKind::Mouse, slot, 0); };
    uint32_t padCount = 0;
    while (padCount < kMaxGamepads && PlatformInput::IsGamepadConnected(static_cast<uint8_t>(padCount)))
        ++padCount;
    printf("update %d keys %s mouse %s %s delta %s %s down %s wheel %s pads %u\n", update, Join(keys).c_str(),
           Number(mouse(kMouseSlotX)).c_str(), Number(mouse(kMouseSlotY)).c_str(),
           Number(mouse(kMouseSlotX) - previous(kMouseSlotX)).c_str(),
           Number(mouse(kMouseSlotY) - previous(kMouseSlotY)).c_str(), Join(mouseDown).c_str(),
           Number(mouse(kMouseSlotMiddle)).c_str(), padCount);

    for (uint8_t pad = 0; pad < padCount; ++pad)
    {
        std::vector<std::string> axes;
        for (PadButtonCode slot = GamepadButtonId::LeftStickX; slot <= GamepadButtonId::RightTriggerAxis; ++slot)
            axes.push_back(Number(PlatformInput::GetAxis(InputDeviceKind::Gamepad, slot, pad)));
        std::vector<std::string> down;
        for (PadButtonCode slot = 0; slot < kPadButtonNone; ++slot)
        {
            if (PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, slot, pad))
                down.push_back(std::to_string(slot));
        }
        SDL_GameController* controller = pInputSystem->GetGamepad(pad)->mController;
        std::string axesText;
        for (const std::string& axis : axes)
            axesText += (axesText.empty() ? "" : " ") + axis;
        printf("pad %u model %d count %u axes %s trig %s %s down %s name %s\n", pad,
               PlatformInput::GetGamepadModel(pad), PlatformInput::GetNumDown(InputDeviceKind::Gamepad, pad),
               axesText.c_str(), Number(InputSystemImplSDL::ReadTrigger(controller, false)).c_str(),
               Number(InputSystemImplSDL::ReadTrigger(controller, true)).c_str(), Join(down).c_str(),
               PlatformInput::GetGamepadName(pad));
    }
    fflush(stdout);
}

// The registered controls in registration order.
std::vector<const Control*> ControlsInOrder()
{
    std::vector<const Control*> controls(Controls::sControlsById.size(), nullptr);
    for (const auto& entry : Controls::sControlsById)
    {
        if (entry.second->mIndex < controls.size())
            controls[entry.second->mIndex] = entry.second;
    }
    std::erase(controls, nullptr);
    return controls;
}

void PrintHandler(int32_t update, const InputHandler& input)
{
    std::string words;
    for (const Control* control : ControlsInOrder())
    {
        const uint32_t word = control->mIndex < input.mControlStates.size() ? input.mControlStates[control->mIndex] : 0;
        if (word != 0)
            words += " " + control->mName + "=" + std::to_string(word);
    }
    printf("controls %d%s\n", update, words.c_str());
    const Vector2 move = input.GetMoveVector();
    const Vector2 wasd = input.GetWasdVector();
    printf("vectors %d move %s %s wasd %s %s\n", update, Number(move.x).c_str(), Number(move.y).c_str(),
           Number(wasd.x).c_str(), Number(wasd.y).c_str());
}

// Applies the mouse player's cursor and checks it against SDL's.
int32_t PrintOSCursor(int32_t update, const InputHandler& input)
{
    CursorManager::UpdateOSCursor();
    const bool shown = ConfigOptions::UseMouse && CursorManager::IsCursorVisible(true);
    const CursorKind kind = shown ? input.mCursor.mKind : CursorManager::kInvisibleCursor;
    const auto found = CursorManager::sOSCursors.find(kind);
    const auto* cursor =
        found != CursorManager::sOSCursors.end() ? static_cast<const WindowsCursor*>(found->second) : nullptr;
    const bool image = cursor != nullptr && cursor->mHandle != nullptr;
    printf("oscursor %d %s %s\n", update, kind < CursorManager::kCursorCount ? CursorManager::kCursorNames[kind] : "?",
           image ? "image" : "none");
    const bool matches = image ? SDL_GetCursor() == cursor->mHandle && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE
                               : SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
    if (!matches)
    {
        printf("error oscursor %d: SDL shows another cursor\n", update);
        return 1;
    }
    return 0;
}

void PrintGlyphs(int32_t update)
{
    for (const Control* control : ControlsInOrder())
    {
        HashGuid glyph;
        float scale = 0.0f;
        float extraWidth = 0.0f;
        control->GetGlyph(glyph, scale, extraWidth);
        printf("glyph %d %s %s\n", update, control->mName.c_str(),
               glyph.IsValid() && glyph != HashGuid() ? glyph.c_str() : "-");
    }
}

void MapContentFolders(const std::string& content)
{
    FileSystem::SetResourceDirectory(kResourceContent, content);
    FileSystem::SetResourceDirectory(kResourceGame, FileSystem::JoinPath(content, "Game"));
}

void Usage()
{
    fprintf(stderr, "usage: InputProbe [--updates N] [--script FILE] [--content DIR] [--handler SLOT] [--glyphs] "
                    "[--cursors DIR] [--option NAME=VALUE]...\n");
}
}  // namespace

int main(int argc, char** argv)
{
    int32_t updates = -1;
    const char* scriptPath = nullptr;
    std::string content = FileSystem::JoinPath(ProgramPath::GetProgramFolder(), "../Content");
    int32_t handlerSlot = -1;
    bool glyphs = false;
    std::vector<std::string> options;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--updates") == 0 && i + 1 < argc)
            updates = atoi(argv[++i]);
        else if (strcmp(argv[i], "--handler") == 0 && i + 1 < argc)
            handlerSlot = atoi(argv[++i]);
        else if (strcmp(argv[i], "--glyphs") == 0)
            glyphs = true;
        else if (strcmp(argv[i], "--cursors") == 0 && i + 1 < argc)
            WindowsCursorFactory::sCursorFolder = argv[++i];
        else if (strcmp(argv[i], "--option") == 0 && i + 1 < argc && strchr(argv[i + 1], '=') != nullptr)
            options.emplace_back(argv[++i]);
        else if (strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            scriptPath = argv[++i];
        else if (strcmp(argv[i], "--content") == 0 && i + 1 < argc)
            content = argv[++i];
        else
        {
            Usage();
            return 2;
        }
    }
    std::vector<InputScriptLine> script;
    if (scriptPath != nullptr && !ReadInputScript("InputProbe", scriptPath, script))
        return 2;
    if (handlerSlot >= PlayerManager::kInputSlots)
    {
        Usage();
        return 2;
    }
    if (updates < 0)
        updates = UpdatesForScript(script);

    // Without a display the same code runs on SDL's offscreen driver.
    UseOffscreenDriverWithoutDisplay();
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(PrintLogLine, nullptr);
    SetAssertHandler(PrintReport);
    MapContentFolders(content);

    // A plain window: the probe draws nothing, so it needs no OpenGL driver. It sits in the screen's
    // corner, away from where a virtual display starts its pointer, so that only the script moves
    // the mouse over it.
    InputScript probe;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        probe.mWindow = SDL_CreateWindow("InputProbe", 0, 0, kWindowWidth, kWindowHeight, 0);
    if (probe.mWindow == nullptr)
    {
        fprintf(stderr, "InputProbe: no window: %s\n", SDL_GetError());
        Log::RemoveSink(sink);
        return 1;
    }
    ConfigOptions::RequireFocusToUpdate = false;
    if (!initInputSystemSDL(probe.mWindow))
    {
        cleanExitInputSystem();
        Log::RemoveSink(sink);
        return 1;
    }

    for (const std::string& option : options)
    {
        const size_t equals = option.find('=');
        if (!ConfigOptions::SetFromString(option.substr(0, equals), option.substr(equals + 1)))
            printf("error no option %s\n", option.substr(0, equals).c_str());
    }
    WindowsCursorFactory cursorFactory;
    InputHandler* input = nullptr;
    if (handlerSlot >= 0 || glyphs)
        Controls::Initialize();
    if (handlerSlot >= 0)
    {
        CursorManager::Initialize(&cursorFactory);
        PlayerManager& players = PlayerManager::Instance();
        players.AssignController(players.AddPlayer(0), handlerSlot);
        input = players.GetInput(handlerSlot);
    }

    int result = 0;
    for (int32_t update = 0; update < updates; ++update)
    {
        for (const InputScriptLine& line : script)
        {
            if (line.mUpdate == update && !RunInputCommand(probe, line.mCommand))
            {
                printf("error script line %d: %s\n", line.mLine, line.mCommand.c_str());
                result = 1;
            }
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            ForwardInputEvent(event);
        updateInputSystem(ConfigOptions::X, ConfigOptions::Y);
        PrintUpdate(update);
        if (input != nullptr)
        {
            PlayerManager::Instance().HandleInput(1.0f / 60.0f);
            PrintHandler(update, *input);
            result |= PrintOSCursor(update, *input);
        }
        if (glyphs)
            PrintGlyphs(update);
    }

    for (VirtualPad& pad : probe.mPads)
    {
        if (pad.mJoystick != nullptr)
            RemoveVirtualPad(pad);
    }
    PlayerManager::Instance().ShutDown();
    ShutdownInput();
    cleanExitInputSystem();
    SDL_DestroyWindow(probe.mWindow);
    SDL_Quit();
    Log::RemoveSink(sink);
    return result;
}
