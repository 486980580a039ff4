/*
 * Translates input codes into constant names and into the numbers the controls file stores, and
 * back again. Keys go through range arithmetic for the runs that are consecutive on both sides,
 * then through a switch for the rest; pad and mouse buttons use switches alone. Each pair of
 * conversions is written out as two separate switches, so a row added or changed in one direction
 * needs its mirror in the other, or a saved binding reads back as something else. No function here
 * keeps state, so calls may come in any order.
 */
#include "Code/GUI/Input/KeyCodes.h"

#include "Linux/Code/WindowMessages.h"

namespace vel
{
namespace
{
// Several codes share this text, so a name cannot be turned back into a code.
constexpr const char* kUnnamedCode = "--";
constexpr const char* kUnknownMouseButton = "NotImplemented";

// Indexed by distance from the first code of the run, so the order must follow the constants in
// KeyCodes.h.
constexpr const char* kFunctionKeyNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr const char* kDigitKeyNames[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"};
constexpr const char* kLetterKeyNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kNumPadKeyNames[] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4",
                                           "NumPad5", "NumPad6", "NumPad7", "NumPad8", "NumPad9"};

// The stored mouse codes: the button number shifted past the key codes, except the wheel.
constexpr uint32_t kStoredMouseLeft = 0x100000;
// The left, right, middle and side buttons are 1, 2, 4, 8 and 16 shifted left by 20 bits, which
// puts them far above any KeyCode.
constexpr uint32_t kStoredMouseRight = 0x200000;
constexpr uint32_t kStoredMouseMiddle = 0x400000;
constexpr uint32_t kStoredMouseX1 = 0x800000;
constexpr uint32_t kStoredMouseX2 = 0x1000000;
// The wheel codes are not single bits: 0x3000000 contains the 0x1000000 of the second side button.
// Stored mouse codes must therefore be compared whole, never tested with a mask.
constexpr uint32_t kStoredMouseWheelUp = 0x3000000;
constexpr uint32_t kStoredMouseWheelDown = 0x5000000;
constexpr uint32_t kStoredMouseNone = 0;
constexpr uint32_t kStoredMouseInvalid = 0xFFFFFFFFu;

// Both ends are included. The 64-bit parameters take signed KeyCodes and unsigned virtual keys
// without changing their value: -1 stays below every range and 0xFFFFFFFF stays above, where a
// mixed 32-bit comparison would confuse the two.
bool InRange(int64_t value, int64_t first, int64_t last)
{
    return value >= first && value <= last;
}
}  // namespace

// Ranges are tried first, then single keys. The returned text is a constant that the caller must
// not free. F13 to F19, NumLock and Divide have constants but no row, so they give "--".
const char* GetKeyName(KeyCode key)
{
    using namespace KeyboardButtonId;
    // F5 is code 5, so the index is 5 - 1 = 4, the fifth name.
    if (InRange(key, F1, F12))
        return kFunctionKeyNames[key - F1];
    if (InRange(key, D0, D9))
        return kDigitKeyNames[key - D0];
    // KeyC is 67, so the index is 67 - 65 = 2, which is "C".
    if (InRange(key, KeyA, KeyZ))
        return kLetterKeyNames[key - KeyA];
    if (InRange(key, NumPad0, NumPad9))
        return kNumPadKeyNames[key - NumPad0];
    switch (key)
    {
    case Escape:
        return "Escape";
    case Space:
        return "Space";
    case OemQuotes:
        return "OemQuotes";
    case OemComma:
        return "OemComma";
    // The main-row and number-pad keys share one name here, although KeyToVirtualKey keeps them
    // apart.
    case OemMinus:
    case Subtract:
        return "OemMinus";
    case OemPeriod:
    case Decimal:
        return "OemPeriod";
    case OemPipe:
        return "OemPipe";
    case Left:
        return "Left";
    case Right:
        return "Right";
    case Up:
        return "Up";
    case Down:
        return "Down";
    case Insert:
        return "Insert";
    case Home:
        return "Home";
    case Delete:
        return "Delete";
    case End:
        return "End";
    case PageUp:
        return "PageUp";
    case PageDown:
        return "PageDown";
    case Multiply:
        return "Multiply";
    case Add:
        return "Add";
    case Back:
        return "Back";
    case Tab:
        return "Tab";
    case Enter:
        return "Enter";
    case CapsLock:
        return "CapsLock";
    case LeftShift:
        return "LeftShift";
    case LeftControl:
        return "LeftControl";
    case LeftWindows:
        return "LeftWindows";
    case LeftAlt:
        return "LeftAlt";
    case RightAlt:
        return "RightAlt";
    case RightWindows:
        return "RightWindows";
    case RightControl:
        return "RightControl";
    case RightShift:
        return "RightShift";
    case OemPlus:
        return "OemPlus";
    case OemOpenBrackets:
        return "OemOpenBrackets";
    case OemCloseBrackets:
        return "OemCloseBrackets";
    case OemQuestion:
        return "OemQuestion";
    case OemTilde:
        return "OemTilde";
    case OemSemicolon:
        return "OemSemicolon";
    default:
        return kUnnamedCode;
    }
}

// The using directive stays inside the function because KeyboardButtonId and GamepadButtonId both
// define Back with different values, 125 and 45. The axes, the unnamed slot 60 and the whole
// thumbsticks 65 and 66 fall through to "--".
const char* GetGamepadButtonName(PadButtonCode button)
{
    using namespace GamepadButtonId;
    switch (button)
    {
    case Start:
        return "Start";
    case Back:
        return "Back";
    case DPadLeft:
        return "DPadLeft";
    case DPadRight:
        return "DPadRight";
    case DPadUp:
        return "DPadUp";
    case DPadDown:
        return "DPadDown";
    case A:
        return "A";
    case B:
        return "B";
    case X:
        return "X";
    case Y:
        return "Y";
    case LeftShoulder:
        return "LeftShoulder";
    case RightShoulder:
        return "RightShoulder";
    case LeftTrigger:
        return "LeftTrigger";
    case RightTrigger:
        return "RightTrigger";
    case LeftStick:
        return "LeftStick";
    case RightStick:
        return "RightStick";
    case BigButton:
        return "BigButton";
    default:
        return kUnnamedCode;
    }
}

// The order here is left, right, middle, whereas the platform slots in InputHelpers.h run left,
// middle, right. A MouseButtonCode therefore cannot serve directly as a slot number: 1 is the
// right button here and the middle slot there. kMouseButtonNone has no row and gets the unknown
// text.
const char* GetMouseButtonName(MouseButtonCode button)
{
    switch (button)
    {
    case 0:
        return "MouseButtonLeft";
    case 1:
        return "MouseButtonRight";
    case 2:
        return "MouseButtonMiddle";
    case 3:
        return "XButton1";
    case 4:
        return "XButton2";
    case 5:
        return "WheelUp";
    case 6:
        return "WheelDown";
    default:
        return kUnknownMouseButton;
    }
}

// Converts a KeyCode for storage. The two numberings overlap, so a value must be converted exactly
// once: F5 becomes 116, which read as a KeyCode would be NumPad2.
uint32_t KeyToVirtualKey(KeyCode key)
{
    using namespace KeyboardButtonId;
    if (InRange(key, F1, F12))
        return VK_F1 + static_cast<uint32_t>(key - F1);
    // NumPad3 is 117, so the result is 96 + 3 = 99; the same number as a KeyCode is Up.
    if (InRange(key, NumPad0, NumPad9))
        return VK_NUMPAD0 + static_cast<uint32_t>(key - NumPad0);
    switch (key)
    {
    case Escape:
        return VK_ESCAPE;
    case OemQuotes:
        return VK_OEM_7;
    case OemComma:
        return VK_OEM_COMMA;
    case OemMinus:
        return VK_OEM_MINUS;
    case OemPeriod:
        return VK_OEM_PERIOD;
    case OemPipe:
        return VK_OEM_5;
    case Left:
        return VK_LEFT;
    case Right:
        return VK_RIGHT;
    case Up:
        return VK_UP;
    case Down:
        return VK_DOWN;
    case Insert:
        return VK_INSERT;
    case Home:
        return VK_HOME;
    case Delete:
        return VK_DELETE;
    case End:
        return VK_END;
    case PageUp:
        return VK_PRIOR;
    case PageDown:
        return VK_NEXT;
    case Divide:
        return VK_DIVIDE;
    case Multiply:
        return VK_MULTIPLY;
    case Subtract:
        return VK_SUBTRACT;
    case Add:
        return VK_ADD;
    case Back:
        return VK_BACK;
    case Tab:
        return VK_TAB;
    case Enter:
        return VK_RETURN;
    case CapsLock:
        return VK_CAPITAL;
    case LeftShift:
        return VK_LSHIFT;
    case LeftControl:
        return VK_LCONTROL;
    case LeftWindows:
        return VK_LWIN;
    case LeftAlt:
        return VK_LMENU;
    case RightAlt:
        return VK_RMENU;
    case RightWindows:
        return VK_RWIN;
    case RightControl:
        return VK_RCONTROL;
    case RightShift:
        return VK_RSHIFT;
    case OemPlus:
        return VK_OEM_PLUS;
    case OemOpenBrackets:
        return VK_OEM_4;
    case OemCloseBrackets:
        return VK_OEM_6;
    case OemQuestion:
        return VK_OEM_2;
    case OemTilde:
        return VK_OEM_3;
    case OemSemicolon:
        return VK_OEM_1;
    default:
        // Space, the digits, the letters and Decimal are stored as themselves, and so is any code
        // without a row.
        return static_cast<uint32_t>(key);
    }
}

// Reverses KeyToVirtualKey. The ranges are tested on Windows numbers here, so 112 to 123 mean F1
// to F12, although the same numbers as KeyCodes cover Add and the number pad.
KeyCode VirtualKeyToKey(uint32_t virtualKey)
{
    using namespace KeyboardButtonId;
    if (InRange(virtualKey, VK_F1, VK_F12))
        return F1 + static_cast<KeyCode>(virtualKey - VK_F1);
    // 99 gives 114 + (99 - 96) = 117, which is NumPad3 again.
    if (InRange(virtualKey, VK_NUMPAD0, VK_NUMPAD9))
        return NumPad0 + static_cast<KeyCode>(virtualKey - VK_NUMPAD0);
    switch (virtualKey)
    {
    case VK_ESCAPE:
        return Escape;
    case VK_OEM_7:
        return OemQuotes;
    case VK_OEM_COMMA:
        return OemComma;
    case VK_OEM_MINUS:
        return OemMinus;
    case VK_OEM_PERIOD:
        return OemPeriod;
    case VK_OEM_5:
        return OemPipe;
    case VK_LEFT:
        return Left;
    case VK_RIGHT:
        return Right;
    case VK_UP:
        return Up;
    case VK_DOWN:
        return Down;
    case VK_INSERT:
        return Insert;
    case VK_HOME:
        return Home;
    case VK_DELETE:
        return Delete;
    case VK_END:
        return End;
    case VK_PRIOR:
        return PageUp;
    case VK_NEXT:
        return PageDown;
    case VK_DIVIDE:
        return Divide;
    case VK_MULTIPLY:
        return Multiply;
    case VK_SUBTRACT:
        return Subtract;
    case VK_ADD:
        return Add;
    case VK_BACK:
        return Back;
    case VK_TAB:
        return Tab;
    case VK_RETURN:
        return Enter;
    case VK_CAPITAL:
        return CapsLock;
    case VK_LSHIFT:
        return LeftShift;
    case VK_LCONTROL:
        return LeftControl;
    case VK_LWIN:
        return LeftWindows;
    case VK_LMENU:
        return LeftAlt;
    case VK_RMENU:
        return RightAlt;
    case VK_RWIN:
        return RightWindows;
    case VK_RCONTROL:
        return RightControl;
    case VK_RSHIFT:
        return RightShift;
    case VK_OEM_PLUS:
        return OemPlus;
    case VK_OEM_4:
        return OemOpenBrackets;
    case VK_OEM_6:
        return OemCloseBrackets;
    case VK_OEM_2:
        return OemQuestion;
    case VK_OEM_3:
        return OemTilde;
    case VK_OEM_1:
        return OemSemicolon;
    // Space, digits and letters have equal numbers on both sides and need no row. Decimal relies
    // on this too: it is stored as 124, which lies just past VK_F12, and comes back as 124.
    default:
        return static_cast<KeyCode>(virtualKey);
    }
}

// Gives each storable button one bit of its own, so the values could be combined, but the reverse
// function accepts just one at a time.
uint32_t GamepadButtonToStoredBit(PadButtonCode button)
{
    using namespace GamepadButtonId;
    switch (button)
    {
    case Start:
        return 0x10;
    case Back:
        return 0x20;
    case DPadLeft:
        return 0x4;
    case DPadRight:
        return 0x8;
    case DPadUp:
        return 0x1;
    case DPadDown:
        return 0x2;
    case A:
        return 0x1000;
    case B:
        return 0x2000;
    case X:
        return 0x4000;
    case Y:
        return 0x8000;
    case LeftShoulder:
        return 0x100;
    case RightShoulder:
        return 0x200;
    // The triggers run opposite to the shoulders: the left trigger has the higher bit, while the
    // left shoulder has the lower one. Files already saved depend on these values.
    case LeftTrigger:
        return 0x800000;
    case RightTrigger:
        return 0x400000;
    case LeftStick:
        return 0x40;
    case RightStick:
        return 0x80;
    case BigButton:
        return 0x800;
    // Reached by kPadButtonNone, the axes, the unnamed button and the whole thumbsticks. Storing
    // any of them loses which one it was, since the marker reads back as kPadButtonNone.
    default:
        return kNoStoredPadBit;
    }
}

// Matches the whole value rather than testing bits: 0x10 is Start, but 0x1010, which is Start and
// A together, matches no row and gives kPadButtonNone, as do 0 and kNoStoredPadBit.
PadButtonCode StoredBitToGamepadButton(uint32_t bit)
{
    using namespace GamepadButtonId;
    switch (bit)
    {
    case 0x10:
        return Start;
    case 0x20:
        return Back;
    case 0x4:
        return DPadLeft;
    case 0x8:
        return DPadRight;
    case 0x1:
        return DPadUp;
    case 0x2:
        return DPadDown;
    case 0x1000:
        return A;
    case 0x2000:
        return B;
    case 0x4000:
        return X;
    case 0x8000:
        return Y;
    case 0x100:
        return LeftShoulder;
    case 0x200:
        return RightShoulder;
    case 0x800000:
        return LeftTrigger;
    case 0x400000:
        return RightTrigger;
    case 0x40:
        return LeftStick;
    case 0x80:
        return RightStick;
    case 0x800:
        return BigButton;
    default:
        return kPadButtonNone;
    }
}

// Buttons 0 to 6 map to the codes above. Another value passes through as it is, so 7 is stored as
// 7 and read back as 7.
uint32_t MouseButtonToStoredCode(MouseButtonCode button)
{
    switch (button)
    {
    case 0:
        return kStoredMouseLeft;
    case 1:
        return kStoredMouseRight;
    case 2:
        return kStoredMouseMiddle;
    case 3:
        return kStoredMouseX1;
    case 4:
        return kStoredMouseX2;
    case 5:
        return kStoredMouseWheelUp;
    case 6:
        return kStoredMouseWheelDown;
    // Needs its own row: the default would cast -1 to 0xFFFFFFFF instead of storing 0.
    case kMouseButtonNone:
        return kStoredMouseNone;
    default:
        return static_cast<uint32_t>(button);
    }
}

// Reverses MouseButtonToStoredCode by exact match, which keeps the wheel codes apart from the side
// button whose bit they contain.
MouseButtonCode StoredCodeToMouseButton(uint32_t code)
{
    switch (code)
    {
    case kStoredMouseLeft:
        return 0;
    case kStoredMouseRight:
        return 1;
    case kStoredMouseMiddle:
        return 2;
    case kStoredMouseX1:
        return 3;
    case kStoredMouseX2:
        return 4;
    case kStoredMouseWheelUp:
        return 5;
    case kStoredMouseWheelDown:
        return 6;
    // Without this row 0 would reach the default and come back as button 0, turning an empty
    // binding into the left button.
    case kStoredMouseNone:
    case kStoredMouseInvalid:
        return kMouseButtonNone;
    default:
        return static_cast<MouseButtonCode>(code);
    }
}

}  // namespace vel
