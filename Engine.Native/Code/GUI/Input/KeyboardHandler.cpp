/*
 * Answers keyboard questions from the platform's current and previous key state, and turns key
 * codes into characters or display texts. The state queries reduce to IsDown, WasDown and the two
 * key counts, so their answers change when the platform state does. KeyToCharacter and
 * GetKeyDisplayName read no device: the caller passes in shift and the locks, and the fixed tables
 * here supply the result. GetKeyDisplayName falls back on KeyToCharacter for keys that show what
 * they type.
 */
#include "Code/GUI/Input/KeyboardHandler.h"

#include "Code/GUI/Input/InputHelpers.h"
#include "Platform/Os/Log.h"

#include <iterator>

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

// Searched before the digit and letter ranges, and independent of both locks. The number-pad
// operators hold the same character twice because shift does not change them.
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

// Every one-byte character as a constant text of its own.
struct SingleCharacterTexts
{
    // Two bytes per text: the character, and a zero left by the initializer that ends the string.
    char mTexts[256][2] = {};

    constexpr SingleCharacterTexts()
    {
        // The counter is an int because an eight-bit one would wrap before reaching 256.
        for (int i = 0; i < 256; ++i)
            mTexts[i][0] = static_cast<char>(i);
    }
};
// Lives for the whole program, so pointers into it can be handed out without an owner.
constexpr SingleCharacterTexts kSingleCharacterTexts;

const char* SingleCharacterText(char character)
{
    // Where char is signed, byte 0xE9 is -23; the cast makes it index 233 instead of one before
    // the table.
    return kSingleCharacterTexts.mTexts[static_cast<uint8_t>(character)];
}

struct KeyDisplayText
{
    KeyCode mKey;
    const char* mText;
};

// Takes precedence over the later rules in GetKeyDisplayName, and its texts ignore shift and caps
// lock.
constexpr KeyDisplayText kKeyDisplayTexts[] = {
    {KeyboardButtonId::Escape, "Escape"},
    {20, "Print"},
    {21, "ScrollLock"},
    {22, "Break"},
    {KeyboardButtonId::Space, " "},
    {KeyboardButtonId::Left, "Left"},
    {KeyboardButtonId::Right, "Right"},
    {KeyboardButtonId::Up, "Up"},
    {KeyboardButtonId::Down, "Down"},
    {KeyboardButtonId::Insert, "Insert"},
    {KeyboardButtonId::Home, "Home"},
    {KeyboardButtonId::Delete, "Delete"},
    {KeyboardButtonId::End, "KeyEnd"},
    {KeyboardButtonId::PageUp, "PageUp"},
    {KeyboardButtonId::PageDown, "PageDown"},
    {KeyboardButtonId::Divide, "/"},
    {KeyboardButtonId::Multiply, "*"},
    {KeyboardButtonId::Subtract, "-"},
    {KeyboardButtonId::Add, ""},
    {KeyboardButtonId::Decimal, "NumPad."},
    {KeyboardButtonId::Tab, "\t"},
    {KeyboardButtonId::CapsLock, "CapsLock"},
    {KeyboardButtonId::OemTilde, "~"},
};

constexpr const char* kFunctionKeyTexts[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9", "F10",
                                             "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19"};
constexpr const char* kNumPadTexts[] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4",
                                        "NumPad5", "NumPad6", "NumPad7", "NumPad8", "NumPad9"};

// Keys whose text is the character they type.
bool ShowsTypedCharacter(KeyCode key)
{
    using namespace KeyboardButtonId;
    // Each key listed here must also be one KeyToCharacter resolves without num lock; otherwise it
    // returns 0 and the display text is empty.
    return key == OemComma || key == OemMinus || key == OemPeriod || (key >= D0 && key <= D9) ||
           (key >= KeyA && key <= KeyZ) || key == OemOpenBrackets || key == OemCloseBrackets || key == OemQuestion ||
           key == OemSemicolon;
}
}  // namespace

bool KeyboardHandler::IsKeyDown(KeyCode key) const
{
    return IsDown(key);
}

// True on the change from up to down, so a held key reports once rather than on every update.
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

bool KeyboardHandler::IsAnyKeyDown() const
{
    return PlatformInput::GetNumDown(InputDeviceKind::Keyboard, kKeyboardPad) > 0;
}

bool KeyboardHandler::IsAnyKeyPressed() const
{
    // Requires that no key was down before: pressing a second key while the first is held does not
    // count.
    return PlatformInput::GetPreviousNumDown(InputDeviceKind::Keyboard, kKeyboardPad) == 0 && IsAnyKeyDown();
}

TypedCharacterList KeyboardHandler::GetTypedCharacters() const
{
    // The entries are codes of held keys, not characters; KeyToCharacter does that step.
    return PlatformInput::GetTypedCharacters();
}

// Returns 0 when the key types nothing under the given modifiers, so callers must test for it
// before appending.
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
        // Shift with D2 picks index 2, '@'; without shift it gives '0' + 2 = '2'.
        return shift ? kShiftedDigits[digit] : static_cast<char>('0' + digit);
    }
    if (key >= KeyboardButtonId::KeyA && key <= KeyboardButtonId::KeyZ)
    {
        // Shift and caps lock cancel out: KeyC gives 'C' with either one and 'c' with both or
        // neither.
        const char base = (shift != capsLock) ? 'A' : 'a';
        return static_cast<char>(base + (key - KeyboardButtonId::KeyA));
    }
    // With num lock off or shift held, the number-pad digits and Decimal fall through to the log
    // line and 0.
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

// The first matching rule wins: the table, then the function keys, the number pad and the typed
// characters. Results are constant texts that the caller must not free.
const char* KeyboardHandler::GetKeyDisplayName(KeyCode key, bool shift, bool capsLock)
{
    using namespace KeyboardButtonId;
    for (const KeyDisplayText& entry : kKeyDisplayTexts)
    {
        if (entry.mKey == key)
            return entry.mText;
    }
    // The upper bound is 1 + 19 = 20, exclusive, so F19 is the last match and code 20 belongs to
    // the table.
    if (key >= F1 && key < F1 + static_cast<KeyCode>(std::size(kFunctionKeyTexts)))
        return kFunctionKeyTexts[key - F1];
    if (key >= NumPad0 && key <= NumPad9)
        return kNumPadTexts[key - NumPad0];
    if (key == OemQuotes)
        return shift ? "\"" : "\\";
    if (key == OemPlus)
        return shift ? "" : "=";
    // Num lock can be false because ShowsTypedCharacter admits no number-pad key.
    if (ShowsTypedCharacter(key))
        return SingleCharacterText(KeyToCharacter(key, shift, capsLock, false));
    VEL_LOG(kLogInfo, "Unknown character: %d", key);
    return "";
}

}  // namespace vel
