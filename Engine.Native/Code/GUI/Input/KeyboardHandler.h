#pragma once
// The keyboard as one input handler sees it: a stateless view of the platform input system's
// current and previous key sets (there is one keyboard), plus the characters that keys type and
// the texts that show them.
// Answers are stable within one update however often they are asked. Main thread only.
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyCodes.h"

namespace vel
{

class KeyboardHandler
{
public:
    bool IsKeyDown(KeyCode key) const;
    // Down now and not down at the previous update: true in exactly one update per press.
    bool IsKeyPressed(KeyCode key) const;
    bool IsKeyReleased(KeyCode key) const;
    // Either key of the modifier (LeftShift 129 / RightShift 137, LeftControl 130 / RightControl
    // 136, LeftAlt 132 / RightAlt 133).
    bool IsShiftDown() const;
    bool IsCtrlDown() const;
    bool IsAltDown() const;
    bool IsAnyKeyDown() const;
    // The first key went down in this update: none was down at the previous one.
    bool IsAnyKeyPressed() const;
    TypedCharacterList GetTypedCharacters() const;

    // The one-byte character `key` types, or 0 (logged as "Unknown character: %d") when it types
    // none. Letters are upper case when exactly one of `shift` and `capsLock` is set; the keypad
    // digits and point type only with `numLock` and without `shift`.
    static char KeyToCharacter(KeyCode key, bool shift, bool capsLock, bool numLock);
    // A constant text that shows `key` (letters follow `shift` and `capsLock` as above), or ""
    // (logged as "Unknown character: %d") for a key without one. Unlike the typed characters it
    // never shows a plus sign or an apostrophe, and names the keypad keys.
    static const char* GetKeyDisplayName(KeyCode key, bool shift, bool capsLock);
};

}  // namespace vel
