#pragma once
// The platform input system as the engine sees it: its start, shut-down and per-update roll, and
// the queries of the raw device state (Linux/Code/InputSystemWin64.h keeps that state).
//
// - Raw state lives in generations: window messages write the pending keyboard and mouse state;
//   once per fixed update pending becomes current and current becomes previous, and the pads are
//   polled. Pressed and released compare current and previous, so they hold for one update.
// - A query names a device kind, a slot and a pad: a mouse slot below kMouseSlotCount, a pad slot
//   (PadButtonCode) below kPadButtonNone, or a KeyCode, and a pad index 0 to 4. Out of range, or
//   while no input system exists, queries answer false, 0 or the empty text and setters change
//   nothing.
// - The setters serve the autoplay player: injected pad values land in the current generation
//   until the next update clears it; injected keys go to the pending set and show at the next
//   update.
// - Main thread only.
#include "Code/GUI/Input/KeyCodes.h"

#include <cstdint>

struct SDL_Window;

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

// The keys down now, in the order they went down; at most kMaxTypedCharacters.
struct TypedCharacterList
{
    TypedCharacter characters[kMaxTypedCharacters];
    uint32_t count = 0;
};

// The platform's mouse slots. Buttons read `down`; the wheel slots read down from their first
// notch until a clear, and their values (the running wheel total after the last notch that way)
// tell a new notch; slot 1's value is the running total.
constexpr uint32_t kMouseSlotCount = 23;
constexpr int32_t kMouseSlotLeft = 0;
constexpr int32_t kMouseSlotMiddle = 1;
constexpr int32_t kMouseSlotRight = 2;
constexpr int32_t kMouseSlotWheelUp = 3;
constexpr int32_t kMouseSlotWheelDown = 4;
constexpr int32_t kMouseSlotX1 = 5;
constexpr int32_t kMouseSlotX2 = 6;
constexpr int32_t kMouseSlotX = 21;  // window pixels
constexpr int32_t kMouseSlotY = 22;

// Starts the input system on the game window; false is fatal for the application.
bool initInputSystem(SDL_Window* window);
void cleanExitInputSystem();
// Once per fixed update; `x` and `y` (the options X and Y) do not affect input.
void updateInputSystem(int32_t x, int32_t y);

namespace PlatformInput
{
bool IsButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad);
bool WasButtonDown(InputDeviceKind kind, int32_t code, uint8_t pad);
// Mouse and pad slots; 0 for the keyboard.
float GetAxis(InputDeviceKind kind, int32_t axis, uint8_t pad);
float GetPreviousAxis(InputDeviceKind kind, int32_t axis, uint8_t pad);
// Keys down (`pad` ignored) or the pad's buttons down, a pulled trigger counting twice; 0 for
// the mouse.
uint32_t GetNumDown(InputDeviceKind kind, uint8_t pad);
uint32_t GetPreviousNumDown(InputDeviceKind kind, uint8_t pad);
TypedCharacterList GetTypedCharacters();
// The pad's name, or the empty text without a pad there; never null. Valid until the pad goes.
const char* GetGamepadName(uint8_t pad);
bool IsGamepadConnected(uint8_t pad);
// The pad's model (-1 not identified, 0 to 5 supported), -1 without a pad there.
int32_t GetGamepadModel(uint8_t pad);
// Always false on this platform.
bool IsGamepadButtonPressed(uint8_t pad, PadButtonCode button);
// Keyboard: `down` 1 presses the key into the pending set, any other value releases it. Gamepad:
// sets the slot's current `down` (the pad's count stays). Mouse: nothing.
void SetButtonState(InputDeviceKind kind, int32_t code, uint8_t down, uint8_t pad);
// Gamepad only: the slot's current value.
void SetAxis(InputDeviceKind kind, int32_t axis, float value, uint8_t pad);
// Strengths 0 to 1 of the low- and high-frequency motors; true when the pad took the request.
bool Rumble(uint8_t pad, float low, float high, int32_t durationMs);
void SetLightColor(uint8_t pad, uint8_t red, uint8_t green, uint8_t blue);
}  // namespace PlatformInput

}  // namespace vel
