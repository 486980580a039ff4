#pragma once
// The engine's own input codes and their names and stored forms.
//
// - A KeyCode names a keyboard key. Letters and digits equal their Windows virtual-key codes; the
//   other keys have codes of their own. KeyboardButtonId names every key that has a name.
// - A PadButtonCode names a slot of a game pad's state: 0 to 5 are the stick and trigger axes, 44
//   to 61 the buttons, 65 and 66 the whole thumbsticks (glyph rows only, never a binding), and 76
//   (kPadButtonNone) no button.
// - A MouseButtonCode names a mouse button: 0 left, 1 right, 2 middle, 3 and 4 the side buttons,
//   5 wheel up, 6 wheel down, -1 (kMouseButtonNone) none.
//
// The name functions return constant texts that double as the text keys of the displayed names:
// "--" for a key or pad button without a name, "NotImplemented" for an unknown mouse button. The
// controls file stores Windows virtual-key codes, single pad-button bits and shifted mouse codes;
// the six conversions translate both ways, returning unknown values unchanged (keys, mouse codes)
// or as "none" (pad bits). Every function here is pure and safe from any thread.
#include <cstdint>

namespace vel
{

using KeyCode = int32_t;
using PadButtonCode = int32_t;
using MouseButtonCode = int32_t;

constexpr PadButtonCode kPadButtonNone = 76;
constexpr MouseButtonCode kMouseButtonNone = -1;
// What the conversions to stored forms answer for a code that has none.
constexpr uint32_t kNoStoredPadBit = 0xFFFFFFFFu;

namespace KeyboardButtonId
{
constexpr KeyCode Escape = 0;
constexpr KeyCode F1 = 1;
constexpr KeyCode F2 = 2;
constexpr KeyCode F3 = 3;
constexpr KeyCode F4 = 4;
constexpr KeyCode F5 = 5;
constexpr KeyCode F6 = 6;
constexpr KeyCode F7 = 7;
constexpr KeyCode F8 = 8;
constexpr KeyCode F9 = 9;
constexpr KeyCode F10 = 10;
constexpr KeyCode F11 = 11;
constexpr KeyCode F12 = 12;
constexpr KeyCode F13 = 13;
constexpr KeyCode F14 = 14;
constexpr KeyCode F15 = 15;
constexpr KeyCode F16 = 16;
constexpr KeyCode F17 = 17;
constexpr KeyCode F18 = 18;
constexpr KeyCode F19 = 19;
constexpr KeyCode Space = 32;
constexpr KeyCode OemQuotes = 39;
constexpr KeyCode OemComma = 44;
constexpr KeyCode OemMinus = 45;
constexpr KeyCode OemPeriod = 46;
constexpr KeyCode D0 = 48;
constexpr KeyCode D1 = 49;
constexpr KeyCode D2 = 50;
constexpr KeyCode D3 = 51;
constexpr KeyCode D4 = 52;
constexpr KeyCode D5 = 53;
constexpr KeyCode D6 = 54;
constexpr KeyCode D7 = 55;
constexpr KeyCode D8 = 56;
constexpr KeyCode D9 = 57;
constexpr KeyCode KeyA = 65;
constexpr KeyCode KeyB = 66;
constexpr KeyCode KeyC = 67;
constexpr KeyCode KeyD = 68;
constexpr KeyCode KeyE = 69;
constexpr KeyCode KeyF = 70;
constexpr KeyCode KeyG = 71;
constexpr KeyCode KeyH = 72;
constexpr KeyCode KeyI = 73;
constexpr KeyCode KeyJ = 74;
constexpr KeyCode KeyK = 75;
constexpr KeyCode KeyL = 76;
constexpr KeyCode KeyM = 77;
constexpr KeyCode KeyN = 78;
constexpr KeyCode KeyO = 79;
constexpr KeyCode KeyP = 80;
constexpr KeyCode KeyQ = 81;
constexpr KeyCode KeyR = 82;
constexpr KeyCode KeyS = 83;
constexpr KeyCode KeyT = 84;
constexpr KeyCode KeyU = 85;
constexpr KeyCode KeyV = 86;
constexpr KeyCode KeyW = 87;
constexpr KeyCode KeyX = 88;
constexpr KeyCode KeyY = 89;
constexpr KeyCode KeyZ = 90;
constexpr KeyCode OemPipe = 92;
constexpr KeyCode Left = 97;
constexpr KeyCode Right = 98;
constexpr KeyCode Up = 99;
constexpr KeyCode Down = 100;
constexpr KeyCode Insert = 101;
constexpr KeyCode Home = 102;
constexpr KeyCode Delete = 103;
constexpr KeyCode End = 104;
constexpr KeyCode PageUp = 105;
constexpr KeyCode PageDown = 106;
constexpr KeyCode NumLock = 107;
constexpr KeyCode Divide = 109;  // no name ("--"); stored as VK_DIVIDE
constexpr KeyCode Multiply = 110;
constexpr KeyCode Subtract = 111;  // named "OemMinus" like 45
constexpr KeyCode Add = 112;
constexpr KeyCode NumPad0 = 114;
constexpr KeyCode NumPad1 = 115;
constexpr KeyCode NumPad2 = 116;
constexpr KeyCode NumPad3 = 117;
constexpr KeyCode NumPad4 = 118;
constexpr KeyCode NumPad5 = 119;
constexpr KeyCode NumPad6 = 120;
constexpr KeyCode NumPad7 = 121;
constexpr KeyCode NumPad8 = 122;
constexpr KeyCode NumPad9 = 123;
constexpr KeyCode Decimal = 124;  // named "OemPeriod" like 46; stored as itself
constexpr KeyCode Back = 125;
constexpr KeyCode Tab = 126;
constexpr KeyCode Enter = 127;
constexpr KeyCode CapsLock = 128;
constexpr KeyCode LeftShift = 129;
constexpr KeyCode LeftControl = 130;
constexpr KeyCode LeftWindows = 131;
constexpr KeyCode LeftAlt = 132;
constexpr KeyCode RightAlt = 133;
constexpr KeyCode RightWindows = 134;
constexpr KeyCode RightControl = 136;
constexpr KeyCode RightShift = 137;
constexpr KeyCode OemPlus = 158;
constexpr KeyCode OemOpenBrackets = 171;
constexpr KeyCode OemCloseBrackets = 172;
constexpr KeyCode OemQuestion = 173;
constexpr KeyCode OemTilde = 175;
constexpr KeyCode OemSemicolon = 176;
}  // namespace KeyboardButtonId

// The slots of one game pad's state.
namespace GamepadButtonId
{
constexpr PadButtonCode LeftStickX = 0;  // right positive
constexpr PadButtonCode LeftStickY = 1;  // up positive
constexpr PadButtonCode RightStickX = 2;
constexpr PadButtonCode RightStickY = 3;
constexpr PadButtonCode LeftTriggerAxis = 4;
constexpr PadButtonCode RightTriggerAxis = 5;
constexpr PadButtonCode Start = 44;
constexpr PadButtonCode Back = 45;
constexpr PadButtonCode DPadLeft = 46;
constexpr PadButtonCode DPadRight = 47;
constexpr PadButtonCode DPadUp = 48;
constexpr PadButtonCode DPadDown = 49;
constexpr PadButtonCode A = 50;
constexpr PadButtonCode B = 51;
constexpr PadButtonCode X = 52;
constexpr PadButtonCode Y = 53;
constexpr PadButtonCode LeftShoulder = 54;
constexpr PadButtonCode RightShoulder = 55;
constexpr PadButtonCode LeftTrigger = 56;
constexpr PadButtonCode RightTrigger = 57;
constexpr PadButtonCode LeftStick = 58;   // the left stick pressed
constexpr PadButtonCode RightStick = 59;  // the right stick pressed
constexpr PadButtonCode Unnamed = 60;     // bindable, without a name or stored bit
constexpr PadButtonCode BigButton = 61;
constexpr PadButtonCode LeftThumbstick = 65;
constexpr PadButtonCode RightThumbstick = 66;
}  // namespace GamepadButtonId

const char* GetKeyName(KeyCode key);
const char* GetGamepadButtonName(PadButtonCode button);
const char* GetMouseButtonName(MouseButtonCode button);

uint32_t KeyToVirtualKey(KeyCode key);
KeyCode VirtualKeyToKey(uint32_t virtualKey);
// kNoStoredPadBit for a code without a bit; a value that is not exactly one known bit gives
// kPadButtonNone.
uint32_t GamepadButtonToStoredBit(PadButtonCode button);
PadButtonCode StoredBitToGamepadButton(uint32_t bit);
// kMouseButtonNone is stored as 0; 0 and 0xFFFFFFFF both read back as kMouseButtonNone.
uint32_t MouseButtonToStoredCode(MouseButtonCode button);
MouseButtonCode StoredCodeToMouseButton(uint32_t code);

}  // namespace vel
