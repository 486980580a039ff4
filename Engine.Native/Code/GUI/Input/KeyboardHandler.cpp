#include "Code/GUI/Input/KeyboardHandler.h"

#include "Code/GUI/Input/InputHelpers.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
constexpr uint8_t kKeyboardPad = 0;

bool IsDown(KeyCode key)
{
    return PlatformInput::IsButtonDown(InputDeviceKind::Keyboard, key, kKeyboardPad);
}

bool WasDown(KeyCode key)
{
    return PlatformInput::WasButtonDown(InputDeviceKind::Keyboard, key, kKeyboardPad);
}

struct CharacterPair
{
    KeyCode mKey;
    char mUnshifted;
    char mShifted;
};

constexpr CharacterPair kPunctuation[] = {
    {KeyboardButtonId::Space, ' ', ' '},
    {KeyboardButtonId::OemQuotes, '\'', '"'},
    {KeyboardButtonId::OemComma, ',', '<'},
    {KeyboardButtonId::OemMinus, '-', '_'},
    {KeyboardButtonId::OemPeriod, '.', '>'},
    {KeyboardButtonId::Divide, '/', '/'},
    {KeyboardButtonId::Multiply, '*', '*'},
    {KeyboardButtonId::Subtract, '-', '-'},
    {KeyboardButtonId::Add, '+', '+'},
    {KeyboardButtonId::Tab, '\t', '\t'},
    {KeyboardButtonId::OemPlus, '=', '+'},
    {KeyboardButtonId::OemOpenBrackets, '[', '{'},
    {KeyboardButtonId::OemCloseBrackets, ']', '}'},
    {KeyboardButtonId::OemQuestion, '/', '?'},
    {KeyboardButtonId::OemSemicolon, ';', ':'},
};

// The shifted digit row, from D0 to D9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
}  // namespace

bool KeyboardHandler::IsKeyDown(KeyCode key) const
{
    return IsDown(key);
}

bool KeyboardHandler::IsKeyPressed(KeyCode key) const
{
    return IsDown(key) && !WasDown(key);
}

bool KeyboardHandler::IsKeyReleased(KeyCode key) const
{
    return !IsDown(key) && WasDown(key);
}

bool KeyboardHandler::IsShiftDown() const
{
    return IsDown(KeyboardButtonId::LeftShift) || IsDown(KeyboardButtonId::RightShift);
}

bool KeyboardHandler::IsCtrlDown() const
{
    return IsDown(KeyboardButtonId::LeftControl) || IsDown(KeyboardButtonId::RightControl);
}

bool KeyboardHandler::IsAltDown() const
{
    return IsDown(KeyboardButtonId::LeftAlt) || IsDown(KeyboardButtonId::RightAlt);
}

char KeyboardHandler::KeyToCharacter(KeyCode key, bool shift, bool capsLock, bool numLock)
{
    for (const CharacterPair& pair : kPunctuation)
    {
        if (pair.mKey == key)
            return shift ? pair.mShifted : pair.mUnshifted;
    }
    if (key >= KeyboardButtonId::D0 && key <= KeyboardButtonId::D9)
    {
        const int digit = key - KeyboardButtonId::D0;
        return shift ? kShiftedDigits[digit] : static_cast<char>('0' + digit);
    }
    if (key >= KeyboardButtonId::KeyA && key <= KeyboardButtonId::KeyZ)
    {
        const char base = (shift != capsLock) ? 'A' : 'a';
        return static_cast<char>(base + (key - KeyboardButtonId::KeyA));
    }
    if (numLock && !shift)
    {
        if (key >= KeyboardButtonId::NumPad0 && key <= KeyboardButtonId::NumPad9)
            return static_cast<char>('0' + (key - KeyboardButtonId::NumPad0));
        if (key == KeyboardButtonId::Decimal)
            return '.';
    }
    VEL_LOG(kLogInfo, "Unknown character: %d", key);
    return 0;
}

}  // namespace vel
