#pragma once
// Window messages: the input system reads the keyboard, the mouse and the loss of activation as
// records in the Windows form (message number, wParam, lParam), so its rules for keys, buttons and
// the wheel keep their exact shape. ForwardInputEvent turns each SDL event of the application's
// pump into such records and hands them to the one registered callback; it also hands the
// controller device events and pad button presses to the input system's queues. Every other event (window, drop, display,
// audio device) stays the pump's alone.
//
// Keys: key down and up give WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN and WM_SYSKEYUP while Alt is
// held) with the key's virtual-key code in wParam; letters and digits follow the keyboard layout,
// other keys their position. Shift comes sided (VK_LSHIFT, VK_RSHIFT); Control and Alt come as
// VK_CONTROL and VK_MENU with kExtendedKeyFlag in lParam for the right-hand key; the keypad's Enter
// is VK_RETURN with that flag. Auto-repeats send the down record again; a key without a virtual-key
// code sends nothing.
//
// Mouse: a move gives WM_MOUSEMOVE with the window position in lParam (x in the low, y in the high
// 16 bits, both signed); the buttons give their down and up messages with the position in lParam
// and, for the side buttons, XBUTTON1 or XBUTTON2 in wParam's high word; the vertical wheel gives
// WM_MOUSEWHEEL with WHEEL_DELTA per notch (upward positive) in wParam's high word. Losing the focus
// gives WM_ACTIVATEAPP with wParam 0. Main thread only.
#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace vel
{

// The fields the input system reads of a window message; hwnd is the SDL window of the event.
struct MSG
{
    SDL_Window* hwnd = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

constexpr uint32_t WM_ACTIVATEAPP = 0x1C;
constexpr uint32_t WM_KEYDOWN = 0x100;
constexpr uint32_t WM_KEYUP = 0x101;
constexpr uint32_t WM_SYSKEYDOWN = 0x104;
constexpr uint32_t WM_SYSKEYUP = 0x105;
constexpr uint32_t WM_MOUSEMOVE = 0x200;
constexpr uint32_t WM_LBUTTONDOWN = 0x201;
constexpr uint32_t WM_LBUTTONUP = 0x202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x203;
constexpr uint32_t WM_RBUTTONDOWN = 0x204;
constexpr uint32_t WM_RBUTTONUP = 0x205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x206;
constexpr uint32_t WM_MBUTTONDOWN = 0x207;
constexpr uint32_t WM_MBUTTONUP = 0x208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x209;
constexpr uint32_t WM_MOUSEWHEEL = 0x20A;
constexpr uint32_t WM_XBUTTONDOWN = 0x20B;
constexpr uint32_t WM_XBUTTONUP = 0x20C;
constexpr uint32_t WM_MOUSEHWHEEL = 0x20E;

// lParam bit 24 of a key message: the right-hand Control or Alt, the keypad's Enter.
constexpr int64_t kExtendedKeyFlag = 0x1000000;
constexpr uint16_t XBUTTON1 = 1;
constexpr uint16_t XBUTTON2 = 2;
constexpr int32_t WHEEL_DELTA = 120;

// The Windows virtual-key codes the records carry.
constexpr uint32_t VK_BACK = 8;
constexpr uint32_t VK_TAB = 9;
constexpr uint32_t VK_RETURN = 13;
constexpr uint32_t VK_SHIFT = 16;
constexpr uint32_t VK_CONTROL = 17;
constexpr uint32_t VK_MENU = 18;
constexpr uint32_t VK_PAUSE = 19;
constexpr uint32_t VK_CAPITAL = 20;
constexpr uint32_t VK_ESCAPE = 27;
constexpr uint32_t VK_SPACE = 32;
constexpr uint32_t VK_PRIOR = 33;
constexpr uint32_t VK_NEXT = 34;
constexpr uint32_t VK_END = 35;
constexpr uint32_t VK_HOME = 36;
constexpr uint32_t VK_LEFT = 37;
constexpr uint32_t VK_UP = 38;
constexpr uint32_t VK_RIGHT = 39;
constexpr uint32_t VK_DOWN = 40;
constexpr uint32_t VK_PRINT = 42;
constexpr uint32_t VK_SNAPSHOT = 44;
constexpr uint32_t VK_INSERT = 45;
constexpr uint32_t VK_DELETE = 46;
constexpr uint32_t VK_0 = 48;  // the digits 48 to 57 and the letters 65 to 90 are their characters
constexpr uint32_t VK_9 = 57;
constexpr uint32_t VK_A = 65;
constexpr uint32_t VK_Z = 90;
constexpr uint32_t VK_LWIN = 91;
constexpr uint32_t VK_RWIN = 92;
constexpr uint32_t VK_APPS = 93;
constexpr uint32_t VK_NUMPAD0 = 96;
constexpr uint32_t VK_NUMPAD9 = 105;
constexpr uint32_t VK_MULTIPLY = 106;
constexpr uint32_t VK_ADD = 107;
constexpr uint32_t VK_SUBTRACT = 109;
constexpr uint32_t VK_DECIMAL = 110;
constexpr uint32_t VK_DIVIDE = 111;
constexpr uint32_t VK_F1 = 112;
constexpr uint32_t VK_F12 = 123;
constexpr uint32_t VK_NUMLOCK = 144;
constexpr uint32_t VK_SCROLL = 145;
constexpr uint32_t VK_LSHIFT = 160;
constexpr uint32_t VK_RSHIFT = 161;
constexpr uint32_t VK_LCONTROL = 162;
constexpr uint32_t VK_RCONTROL = 163;
constexpr uint32_t VK_LMENU = 164;
constexpr uint32_t VK_RMENU = 165;
constexpr uint32_t VK_BROWSER_BACK = 166;
constexpr uint32_t VK_BROWSER_FORWARD = 167;
constexpr uint32_t VK_VOLUME_MUTE = 173;
constexpr uint32_t VK_VOLUME_DOWN = 174;
constexpr uint32_t VK_VOLUME_UP = 175;
constexpr uint32_t VK_OEM_1 = 186;  // ;:
constexpr uint32_t VK_OEM_PLUS = 187;
constexpr uint32_t VK_OEM_COMMA = 188;
constexpr uint32_t VK_OEM_MINUS = 189;
constexpr uint32_t VK_OEM_PERIOD = 190;
constexpr uint32_t VK_OEM_2 = 191;  // /?
constexpr uint32_t VK_OEM_3 = 192;  // `~
constexpr uint32_t VK_OEM_4 = 219;  // [{
constexpr uint32_t VK_OEM_5 = 220;  // \|
constexpr uint32_t VK_OEM_6 = 221;  // ]}
constexpr uint32_t VK_OEM_7 = 222;  // '"
constexpr uint32_t VK_OEM_CLEAR = 254;

// The callback receives the record's window and the record; its result is ignored.
using WindowMessageCallback = int32_t (*)(SDL_Window* window, const MSG& message);
// One callback at a time; null removes it.
void SetWindowMessageCallback(WindowMessageCallback callback);

// The virtual-key code of an SDL key (scancode and layout key) with the extended-key flag it
// carries; false for a key without one.
bool GetVirtualKey(int32_t scancode, int32_t keycode, uint32_t& virtualKey, int64_t& flags);

// Hands `event`'s records to the callback and its controller device events and pad button presses
// to the input system.
void ForwardInputEvent(const SDL_Event& event);

}  // namespace vel
