/*
 * Translates SDL input events into Windows-style messages, so that an input system written for
 * those can run on SDL. ForwardInputEvent picks a handler by event type; the handler works out
 * message, wParam and lParam, and Send gives them to the one registered callback. Keys first pass
 * through GetVirtualKey, which prefers what the layout types and falls back to the key's position.
 * Controller events take another way: they are queued directly on the input system and need no
 * callback.
 */
#include "Linux/Code/WindowMessages.h"

#include "Linux/Code/InputSystemWin64.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

namespace vel
{
namespace
{
// Null until SetWindowMessageCallback is called; Send drops every message while it is null.
WindowMessageCallback sWindowMessageCallback = nullptr;

struct ScancodeVirtualKey
{
    SDL_Scancode mScancode;
    uint32_t mVirtualKey;
    // Tells apart keys that share a virtual key: keypad Enter, right Ctrl and right Alt carry the
    // extended flag, while their main counterparts carry 0. The two Shift keys have codes of their
    // own and need no flag.
    int64_t mFlags;
};

// Keys by position: everything but the letters and digits, whose codes follow the layout. The
// digit row is listed too: a layout whose digit keys type other characters (AZERTY) still sends
// the digits' codes there.
constexpr ScancodeVirtualKey kScancodeVirtualKeys[] = {
    {SDL_SCANCODE_1, '1', 0},
    {SDL_SCANCODE_2, '2', 0},
    {SDL_SCANCODE_3, '3', 0},
    {SDL_SCANCODE_4, '4', 0},
    {SDL_SCANCODE_5, '5', 0},
    {SDL_SCANCODE_6, '6', 0},
    {SDL_SCANCODE_7, '7', 0},
    {SDL_SCANCODE_8, '8', 0},
    {SDL_SCANCODE_9, '9', 0},
    {SDL_SCANCODE_0, '0', 0},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0},
    {SDL_SCANCODE_TAB, VK_TAB, 0},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0},
    {SDL_SCANCODE_F1, VK_F1, 0},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0},
    {SDL_SCANCODE_F10, VK_F1 + 9, 0},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0},
    {SDL_SCANCODE_F12, VK_F12, 0},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0},
    {SDL_SCANCODE_HOME, VK_HOME, 0},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0},
    {SDL_SCANCODE_END, VK_END, 0},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0},
    {SDL_SCANCODE_UP, VK_UP, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, kExtendedKeyFlag},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE, 0},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE, 0},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP, 0},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN, 0},
    {SDL_SCANCODE_CLEAR, VK_OEM_CLEAR, 0},
    {SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK, 0},
    {SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD, 0},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT, 0},
    {SDL_SCANCODE_LALT, VK_MENU, 0},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, kExtendedKeyFlag},
    {SDL_SCANCODE_RSHIFT, VK_RSHIFT, 0},
    {SDL_SCANCODE_RALT, VK_MENU, kExtendedKeyFlag},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0},
};

// A letter key whose layout types punctuation there (AZERTY's M key types a comma) sends that
// punctuation's code, as the layout-following virtual keys do.
uint32_t GetPunctuationVirtualKey(int32_t keycode)
{
    switch (keycode)
    {
    case ';':
        return VK_OEM_1;
    case '=':
        return VK_OEM_PLUS;
    case ',':
        return VK_OEM_COMMA;
    case '-':
        return VK_OEM_MINUS;
    case '.':
        return VK_OEM_PERIOD;
    case '/':
        return VK_OEM_2;
    case '`':
        return VK_OEM_3;
    case '[':
        return VK_OEM_4;
    case '\\':
        return VK_OEM_5;
    case ']':
        return VK_OEM_6;
    case '\'':
        return VK_OEM_7;
    // 0 means that no code fits; GetVirtualKey then reports the key as unmapped.
    default:
        return 0;
    }
}

// Packs a client position as Windows mouse messages do, x in the low 16 bits and y in the next 16.
// The position -1,5 becomes 0x0005FFFF, and a reader must sign-extend each half to get the -1
// back.
int64_t PackPosition(int32_t x, int32_t y)
{
    // Goes through the unsigned 16-bit type so that a negative x cannot spread its sign bits over
    // the half that holds y.
    const auto low = static_cast<uint16_t>(static_cast<int16_t>(x));
    const auto high = static_cast<uint16_t>(static_cast<int16_t>(y));
    return static_cast<int64_t>((static_cast<uint32_t>(high) << 16) | low);
}

// Places a signed 16-bit value in bits 16 to 31, where Windows messages carry the wheel delta and
// the X button number. A value of -120 becomes 0xFF880000; the low word, which Windows uses for
// key states, stays 0.
uint64_t PackHighWord(int32_t value)
{
    return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(value))) << 16;
}

void Send(SDL_Window* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    if (sWindowMessageCallback == nullptr)
        return;
    MSG record;
    record.hwnd = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    sWindowMessageCallback(window, record);
}

void ForwardKey(const SDL_KeyboardEvent& key)
{
    uint32_t virtualKey = 0;
    int64_t flags = 0;
    // A key without a virtual key sends nothing at all, neither on press nor on release.
    if (!GetVirtualKey(key.keysym.scancode, key.keysym.sym, virtualKey, flags))
        return;
    // KMOD_ALT covers the left and the right Alt key.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool down = key.type == SDL_KEYDOWN;
    // Alt+Enter is the window's full-screen toggle, not the game's Enter: a menu must not also press
    // its focused button. The release goes on; the keyboard ignores the release of a key it never
    // saw go down.
    if (down && alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER))
        return;
    // Windows reports keys pressed while Alt is held as system key messages. The choice is made
    // anew for each event, so a key pressed with Alt and released after it arrives as
    // WM_SYSKEYDOWN followed by WM_KEYUP.
    const uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    Send(SDL_GetWindowFromID(key.windowID), message, virtualKey, flags);
}

void ForwardMouseButton(const SDL_MouseButtonEvent& button)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message = 0;
    uint64_t wParam = 0;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    case SDL_BUTTON_X1:
        message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        // Both extra buttons share one message, and only the high word tells which of them it was.
        wParam = PackHighWord(XBUTTON1);
        break;
    case SDL_BUTTON_X2:
        message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        wParam = PackHighWord(XBUTTON2);
        break;
    // Buttons beyond these five have no Windows message and are dropped.
    default:
        return;
    }
    Send(SDL_GetWindowFromID(button.windowID), message, wParam, PackPosition(button.x, button.y));
}

void ForwardMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    // Windows sends the horizontal wheel as a message of its own, which the input system ignores.
    if (wheel.y == 0)
        return;
    // SDL reports a flipped wheel with its sign reversed, so negating it gives both settings the
    // same meaning: positive is away from the user.
    const int32_t notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    // The delta travels in a signed 16-bit word.
    const int32_t delta =
        std::clamp(notches * WHEEL_DELTA, static_cast<int32_t>(INT16_MIN), static_cast<int32_t>(INT16_MAX));
    // The last argument is the position, which is left at 0; a reader must not take it for the
    // pointer's place.
    Send(SDL_GetWindowFromID(wheel.windowID), WM_MOUSEWHEEL, PackHighWord(delta), 0);
}
}  // namespace

// Replaces any earlier callback, as there is room for just one. Null turns the forwarding of
// messages off.
void SetWindowMessageCallback(WindowMessageCallback callback)
{
    sWindowMessageCallback = callback;
}

// Tries the typed character first, then the letter positions, then the table. The order matters:
// on AZERTY the key at the QWERTY A position types q and must give Q's code. The caller may use
// virtualKey only when the result is true.
bool GetVirtualKey(int32_t scancode, int32_t keycode, uint32_t& virtualKey, int64_t& flags)
{
    flags = 0;
    if (keycode >= 'a' && keycode <= 'z')
    {
        virtualKey = VK_A + static_cast<uint32_t>(keycode - 'a');
        return true;
    }
    // Only the character keys match here. SDL gives keypad digits keycodes of their own, so they
    // go on to the table and become VK_NUMPAD codes.
    if (keycode >= '0' && keycode <= '9')
    {
        virtualKey = VK_0 + static_cast<uint32_t>(keycode - '0');
        return true;
    }
    // A key at a letter position that types no Latin letter or digit ends here, with a punctuation
    // code or with false. The table lists no letter positions, so searching it would find nothing.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    {
        virtualKey = GetPunctuationVirtualKey(keycode);
        return virtualKey != 0;
    }
    // AZERTY's 2 key types an accented e without Shift, so it passes the digit test above and gets
    // the code '2' here by its position.
    for (const ScancodeVirtualKey& entry : kScancodeVirtualKeys)
    {
        if (entry.mScancode == scancode)
        {
            virtualKey = entry.mVirtualKey;
            flags = entry.mFlags;
            return true;
        }
    }
    return false;
}

// Expects to be given each SDL event; those without a case are ignored.
void ForwardInputEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        ForwardKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        Send(SDL_GetWindowFromID(event.motion.windowID), WM_MOUSEMOVE, 0, PackPosition(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ForwardMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        ForwardMouseWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        // A wParam of 0 tells the receiver that the application was deactivated. No message is
        // sent when the focus returns.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Send(SDL_GetWindowFromID(event.window.windowID), WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        InputSystemImplSDL::QueueControllerEvent(event.cdevice);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        InputSystemImplSDL::QueueControllerButton(event.cbutton);
        break;
    default:
        break;
    }
}

}  // namespace vel
