#pragma once
// Drives the platform input system one update at a time: each call makes exactly the given keys
// and mouse buttons the ones down, then rolls the state forward as a fixed update does.
#include "Code/GUI/Input/InputHelpers.h"

#include <initializer_list>

namespace vel::test
{

constexpr KeyCode kHighestKeyCode = 255;

// Platform mouse slot of each engine mouse button (0 left, 1 right, 2 middle, 3 and 4 side).
constexpr uint32_t kMouseButtonSlot[] = {0, 2, 1, 5, 6};

inline void InputFrame(std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons = {})
{
    for (KeyCode key = 0; key <= kHighestKeyCode; ++key)
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, 0, 0);
    for (uint32_t slot = 0; slot < kMouseButtonSlotCount; ++slot)
        PlatformInput::OnMouseButtonEvent(slot, false);
    for (KeyCode key : keys)
        PlatformInput::SetButtonState(InputDeviceKind::Keyboard, key, 1, 0);
    for (MouseButtonCode button : buttons)
        PlatformInput::OnMouseButtonEvent(kMouseButtonSlot[button], true);
    updateInputSystem(0, 0);
}

}  // namespace vel::test
