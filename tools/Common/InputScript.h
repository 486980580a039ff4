/*
 * Turns script text into input: ReadInputScript splits a file into numbered commands, and
 * RunInputCommand carries out one command, choosing by its first word. Key, mouse, wheel and focus
 * commands become SDL events on SDL's queue, pad commands change virtual joysticks, and the
 * remaining ones set options and controls directly. The InputScript passed along is the shared
 * state, so one object must serve a whole run for pad numbers and held modifiers to carry over
 * from line to line. The boolean results say whether a command was accepted.
 */
#pragma once
// The input scripts of the input tools: lines "<update> <command>" that act on the platform input
// system through SDL's events, just before that update:
//   key down|up <SDL scancode name>        mouse move X Y
//   mouse down|up left|right|middle|x1|x2   wheel N
//   focus lost                              pad add VID PID   (hexadecimal; a virtual game pad)
//   pad button I <SDL button name> down|up  pad axis I <SDL axis name> RAW
//   pad remove I                            (I counts the pads the script added, from 0)
//   option NAME VALUE                       control-enabled NAME 0|1
//   gamepad-active 0|1
// Lines starting with '#' and empty lines are skipped. Header only: tools/Common holds no program
// of its own.
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/HashGuid.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{

// Buttons are numbered as in SDL_GameControllerButton, so 16 admits 0 to 15; SDL's paddles and
// touchpad, numbered from 16, are refused by RunPadCommand.
constexpr int kVirtualPadButtons = 16;

struct InputScriptLine
{
    // May repeat or go backwards from line to line: reading neither sorts nor checks the order.
    int32_t mUpdate = 0;
    std::string mCommand;
    // Counted from 1 with comments and empty lines included, so it matches what an editor shows.
    int32_t mLine = 0;
};

// The updates a probe runs when none are asked for: one past the script's last line, at least one.
inline int32_t UpdatesForScript(const std::vector<InputScriptLine>& script)
{
    int32_t updates = 1;
    // Every line is looked at because the last one need not have the highest update. Updates 0, 5
    // and 3 give 1, then 6, then still 6.
    for (const InputScriptLine& line : script)
        updates = updates > line.mUpdate + 1 ? updates : line.mUpdate + 1;
    return updates;
}

// Without a display, SDL's offscreen driver (a real GL context on Mesa) stands in for the window.
inline void UseOffscreenDriverWithoutDisplay()
{
    // The final 0 keeps an SDL_VIDEODRIVER that is already set. SDL reads the variable when its
    // video starts, so this has to run before that.
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

struct VirtualPad
{
    // Null once the pad is removed, or when SDL could not open it. The entry stays in the list
    // either way, so the numbers of the other pads hold.
    SDL_Joystick* mJoystick = nullptr;
};

// The window the events go to, the pads the script added and the modifier keys held. With a
// rumble hook, the pads added from then on take rumble and hand the hook the two motor values
// SDL sends them; without one they have no motors, as before.
struct InputScript
{
    SDL_Window* mWindow = nullptr;
    std::vector<VirtualPad> mPads;
    // The KMOD bits of the modifiers pressed by the script and not yet released; PushKey updates
    // them and copies them into each key event.
    uint16_t mModifiers = KMOD_NONE;
    void (*mRumbleHook)(uint16_t low, uint16_t high) = nullptr;
};

inline int SDLCALL ForwardVirtualPadRumble(void* userdata, Uint16 low, Uint16 high)
{
    // The hook is looked up at each rumble, so clearing it later silences pads already added. The
    // 0 returned tells SDL that the rumble succeeded.
    const InputScript* probe = static_cast<const InputScript*>(userdata);
    if (probe->mRumbleHook != nullptr)
        probe->mRumbleHook(low, high);
    return 0;
}

inline void PushEvent(SDL_Event& event)
{
    // SDL copies the event into its queue, so callers can pass a local. A failed push is only
    // printed; the command that made it still counts as accepted.
    if (SDL_PushEvent(&event) < 0)
        printf("error could not push an event: %s\n", SDL_GetError());
}

// Left and right keys have separate bits, so releasing one Shift leaves the other held. Other keys
// give KMOD_NONE, which is 0 and leaves the mask as it was.
inline uint16_t ModifierOf(SDL_Scancode scancode)
{
    switch (scancode)
    {
    case SDL_SCANCODE_LALT:
        return KMOD_LALT;
    case SDL_SCANCODE_RALT:
        return KMOD_RALT;
    case SDL_SCANCODE_LSHIFT:
        return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KMOD_RCTRL;
    default:
        return KMOD_NONE;
    }
}

inline bool PushKey(InputScript& probe, bool down, const std::string& name)
{
    // An unknown name returns before the modifiers are touched, so a refused line leaves no trace.
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    const uint16_t modifier = ModifierOf(scancode);
    // Pushed events do not change SDL's own keyboard state, so the modifiers have to travel in the
    // event. The mask changes first: Left Shift down already carries KMOD_LSHIFT, an A pressed
    // next carries it too, and Left Shift up no longer does.
    probe.mModifiers = down ? (probe.mModifiers | modifier) : (probe.mModifiers & ~modifier);
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(probe.mWindow);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = probe.mModifiers;
    PushEvent(event);
    return true;
}

inline bool PushMouseButton(InputScript& probe, bool down, const std::string& name)
{
    const std::map<std::string, uint8_t> buttons = {{"left", SDL_BUTTON_LEFT},
                                                    {"right", SDL_BUTTON_RIGHT},
                                                    {"middle", SDL_BUTTON_MIDDLE},
                                                    {"x1", SDL_BUTTON_X1},
                                                    {"x2", SDL_BUTTON_X2}};
    const auto found = buttons.find(name);
    if (found == buttons.end())
        return false;
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(probe.mWindow);
    event.button.button = found->second;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    PushEvent(event);
    return true;
}

// Null for a negative number, one past the end or a removed pad. The pointer goes into mPads, so a
// later AddPad may invalidate it.
inline VirtualPad* FindPad(InputScript& probe, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= probe.mPads.size() || probe.mPads[index].mJoystick == nullptr)
        return nullptr;
    return &probe.mPads[index];
}

inline bool AddPad(InputScript& probe, const std::string& vendor, const std::string& product)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = kVirtualPadButtons;
    // Read as hexadecimal, with or without 0x, and cut to 16 bits: "00ff" gives 255.
    desc.vendor_id = static_cast<uint16_t>(strtoul(vendor.c_str(), nullptr, 16));
    desc.product_id = static_cast<uint16_t>(strtoul(product.c_str(), nullptr, 16));
    desc.name = "Scripted Pad";
    if (probe.mRumbleHook != nullptr)
    {
        // SDL keeps this address for as long as the pad is attached, so the InputScript must not
        // move or be destroyed before then.
        desc.userdata = &probe;
        desc.Rumble = &ForwardVirtualPadRumble;
    }
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0)
    {
        printf("error could not add a virtual pad: %s\n", SDL_GetError());
        // True although nothing was added: the command itself was well formed and the failure has
        // been printed. No entry is made, so the next pad that is added takes this number.
        return true;
    }
    probe.mPads.push_back({SDL_JoystickOpen(deviceIndex)});
    return true;
}

inline void RemoveVirtualPad(VirtualPad& pad)
{
    // Device indices shift as joysticks come and go, while the instance ID stays the same, so the
    // present index is searched for by ID. The ID is read while the joystick is still open.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(pad.mJoystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
        {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(pad.mJoystick);
    // The entry is emptied, not erased: with pads 0 and 1, removing 0 leaves the other as 1, and
    // the next pad added is 2.
    pad.mJoystick = nullptr;
}

inline bool RunPadCommand(InputScript& probe, std::istringstream& words)
{
    std::string action;
    words >> action;
    if (action == "add")
    {
        std::string vendor;
        std::string product;
        return static_cast<bool>(words >> vendor >> product) && AddPad(probe, vendor, product);
    }
    // A line that ends after the action leaves -1 here, which FindPad refuses.
    int index = -1;
    words >> index;
    VirtualPad* pad = FindPad(probe, index);
    if (pad == nullptr)
        return false;
    if (action == "remove")
    {
        RemoveVirtualPad(*pad);
        return true;
    }
    std::string name;
    std::string value;
    if (!(words >> name >> value))
        return false;
    if (action == "button")
    {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID || button >= kVirtualPadButtons ||
            (value != "down" && value != "up"))
            return false;
        // SDL applies virtual button and axis values at its next joystick update, not at this
        // call.
        return SDL_JoystickSetVirtualButton(pad->mJoystick, button, value == "down" ? 1 : 0) == 0;
    }
    if (action == "axis")
    {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        const long raw = strtol(value.c_str(), nullptr, 10);
        // The range is checked on the long, before the cast could wrap: 32767 passes, 40000 is
        // refused.
        if (axis == SDL_CONTROLLER_AXIS_INVALID || raw < INT16_MIN || raw > INT16_MAX)
            return false;
        return SDL_JoystickSetVirtualAxis(pad->mJoystick, axis, static_cast<int16_t>(raw)) == 0;
    }
    return false;
}

inline bool RunInputCommand(InputScript& probe, const std::string& command)
{
    std::istringstream words(command);
    std::string device;
    std::string action;
    words >> device;
    if (device == "option")
    {
        std::string name;
        std::string value;
        words >> name;
        // Takes the rest of the line, so a value may contain spaces.
        std::getline(words >> std::ws, value);
        return ConfigOptions::SetFromString(name, value);
    }
    if (device == "control-enabled")
    {
        std::string name;
        int enabled = 0;
        // The control is looked up only when both words were read, so an incomplete line and an
        // unknown control both end as false.
        Control* control = (words >> name >> enabled) ? Controls::GetControl(HashGuid(name.c_str())) : nullptr;
        if (control != nullptr)
            control->mEnabled = enabled != 0;
        return control != nullptr;
    }
    if (device == "gamepad-active")
    {
        int active = 0;
        if (!(words >> active))
            return false;
        Controls::SetGamepadActive(active != 0);
        return true;
    }
    if (device == "pad")
        return RunPadCommand(probe, words);
    if (device == "key")
    {
        words >> action;
        std::string name;
        // SDL key names such as "Left Shift" contain spaces, so the name is the whole rest of the
        // line.
        std::getline(words >> std::ws, name);
        return (action == "down" || action == "up") && PushKey(probe, action == "down", name);
    }
    if (device == "mouse")
    {
        words >> action;
        if (action == "move")
        {
            SDL_Event event = {};
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = SDL_GetWindowID(probe.mWindow);
            if (!(words >> event.motion.x >> event.motion.y))
                return false;
            PushEvent(event);
            return true;
        }
        std::string button;
        words >> button;
        return (action == "down" || action == "up") && PushMouseButton(probe, action == "down", button);
    }
    if (device == "wheel")
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(probe.mWindow);
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        if (!(words >> event.wheel.y))
            return false;
        // SDL reports the wheel both as a whole number and as a float; both are filled so that a
        // reader of either sees the same step, -2 and -2.0 for "wheel -2".
        event.wheel.preciseY = static_cast<float>(event.wheel.y);
        PushEvent(event);
        return true;
    }
    if (device == "focus")
    {
        words >> action;
        if (action != "lost")
            return false;
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(probe.mWindow);
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        PushEvent(event);
        return true;
    }
    return false;
}

// Appends to `lines` without clearing it, and lines read before a bad one stay there when it
// returns false. Only the update number is checked; a wrong command shows up when RunInputCommand
// refuses it.
inline bool ReadInputScript(const char* tool, const char* path, std::vector<InputScriptLine>& lines)
{
    std::ifstream file(path);
    if (!file)
    {
        fprintf(stderr, "%s: cannot read %s\n", tool, path);
        return false;
    }
    std::string text;
    for (int32_t number = 1; std::getline(file, text); ++number)
    {
        // Key names and option values run to the end of the line, so a carriage return or trailing
        // blank left here would become part of them.
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#')
            continue;
        std::istringstream words(text);
        InputScriptLine line;
        line.mLine = number;
        if (!(words >> line.mUpdate))
        {
            fprintf(stderr, "%s: %s:%d: a line starts with its update number\n", tool, path, number);
            return false;
        }
        // "12 key down Left Shift" is stored as update 12 with the command "key down Left Shift".
        std::getline(words >> std::ws, line.mCommand);
        lines.push_back(line);
    }
    return true;
}

}  // namespace vel
