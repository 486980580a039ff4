#pragma once
// The platform input system as the engine sees it: the raw keyboard and mouse state, rolled
// forward once per fixed update so that every reader sees one stable current and previous picture
// for the whole update. Events (the window's key and mouse-button events, injected keys) land in a
// pending state that the next updateInputSystem makes current.
//
// Present so far: the keyboard and the mouse buttons. Game pads, axes, the mouse position and the
// wheel are not tracked yet: their queries answer "up" and 0. Main thread only.
#include "Code/GUI/Input/KeyCodes.h"

#include <cstdint>

namespace vel
{

enum class InputDeviceKind : uint8_t
{
    Mouse = 0,
    Keyboard = 1,
    Gamepad = 2,
};

struct TypedCharacter
{
    uint32_t kind = 0;  // an InputDeviceKind, always Keyboard
    uint32_t code = 0;  // a KeyCode
};

constexpr uint32_t kMaxTypedCharacters = 200;
// Platform mouse slots: 0 left, 1 middle, 2 right, 3 and 4 the wheel, 5 and 6 the side buttons.
constexpr uint32_t kMouseButtonSlotCount = 7;

// The keys down now, in the order they went down; at most kMaxTypedCharacters.
struct TypedCharacterList
{
    TypedCharacter characters[kMaxTypedCharacters];
    uint32_t count = 0;
};

// Rolls the state forward: previous = current, current = pending. The two values (the window
// size) do not affect input.
void updateInputSystem(int32_t width, int32_t height);
// Forgets every key and button, pending ones included.
void ClearPlatformInputState();

namespace PlatformInput
{
bool IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad);
bool WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad);
// Keys down now (keyboard; `pad` ignored); 0 for the other kinds.
uint32_t GetNumDown(InputDeviceKind kind, uint8_t pad);
uint32_t GetPreviousNumDown(InputDeviceKind kind, uint8_t pad);
TypedCharacterList GetTypedCharacters();
// Keyboard: `down` 1 presses the key into the pending state, any other value releases it. Other
// kinds: nothing yet.
void SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t pad);
// The window's mouse-button event for a platform slot (below kMouseButtonSlotCount); it shows at
// the next update.
void OnMouseButtonEvent(uint32_t slot, bool down);
}  // namespace PlatformInput

}  // namespace vel
