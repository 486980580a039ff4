#pragma once
// The engine's input codes: a KeyCode names a keyboard key, a MouseButtonCode a mouse button
// (0 left, 1 right, 2 middle, 3 and 4 the side buttons, 5 wheel up, 6 wheel down, -1 none).
// Letters and digits equal their Windows virtual-key codes; the other keys have codes of their
// own. KeyboardButtonId names the codes that engine code refers to.
#include <cstdint>

namespace vel
{

using KeyCode = int32_t;
using MouseButtonCode = int32_t;

constexpr MouseButtonCode kMouseButtonNone = -1;

namespace KeyboardButtonId
{
constexpr KeyCode Escape = 0;
// The function keys F1 to F12 have the codes 1 to 12.
constexpr KeyCode F9 = 9;
constexpr KeyCode Space = 32;
constexpr KeyCode OemQuotes = 39;
constexpr KeyCode OemComma = 44;
constexpr KeyCode OemMinus = 45;
constexpr KeyCode OemPeriod = 46;
constexpr KeyCode D0 = 48;
constexpr KeyCode D9 = 57;
constexpr KeyCode KeyA = 65;
constexpr KeyCode KeyC = 67;
constexpr KeyCode KeyD = 68;
constexpr KeyCode KeyF = 70;
constexpr KeyCode KeyP = 80;
constexpr KeyCode KeyS = 83;
constexpr KeyCode KeyW = 87;
constexpr KeyCode KeyZ = 90;
constexpr KeyCode Left = 97;
constexpr KeyCode Right = 98;
constexpr KeyCode Up = 99;
constexpr KeyCode Down = 100;
constexpr KeyCode Insert = 101;
constexpr KeyCode Home = 102;
constexpr KeyCode Delete = 103;
constexpr KeyCode End = 104;
constexpr KeyCode Divide = 109;
constexpr KeyCode Multiply = 110;
constexpr KeyCode Subtract = 111;
constexpr KeyCode Add = 112;
constexpr KeyCode NumPad0 = 114;
constexpr KeyCode NumPad9 = 123;
constexpr KeyCode Decimal = 124;
constexpr KeyCode Back = 125;
constexpr KeyCode Tab = 126;
constexpr KeyCode Enter = 127;
constexpr KeyCode CapsLock = 128;
constexpr KeyCode LeftShift = 129;
constexpr KeyCode LeftControl = 130;
constexpr KeyCode LeftAlt = 132;
constexpr KeyCode RightAlt = 133;
constexpr KeyCode RightControl = 136;
constexpr KeyCode RightShift = 137;
constexpr KeyCode OemPlus = 158;
constexpr KeyCode OemOpenBrackets = 171;
constexpr KeyCode OemCloseBrackets = 172;
constexpr KeyCode OemQuestion = 173;
constexpr KeyCode OemTilde = 175;
constexpr KeyCode OemSemicolon = 176;
}  // namespace KeyboardButtonId

}  // namespace vel
