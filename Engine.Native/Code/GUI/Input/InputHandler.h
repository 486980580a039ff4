#pragma once
// The per-controller view of input. One handler exists per controller slot (0 to 3 for game pads,
// 4 for a player without a pad); the keyboard and mouse belong to the one slot numbered by
// InputHandler::MousePlayerIndex. Present so far: the keyboard and mouse-button queries, which
// forward to the keyboard and mouse views whatever slot asks (there is one keyboard), the mouse
// player flag, the right stick, the view of the handler's pad (initially the controller slot's
// position) and the count of connected pads. Controls and cursors come with the input system: until then mIsMousePlayer and
// mRightStick keep what was last set. Main thread only.
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class Control;

class InputHandler
{
public:
    explicit InputHandler(uint8_t controllerIndex) : mGamepad(controllerIndex), mControllerIndex(controllerIndex) {}

    bool IsKeyDown(KeyCode key) const { return mKeyboard.IsKeyDown(key); }
    bool IsKeyPressed(KeyCode key) const { return mKeyboard.IsKeyPressed(key); }
    bool IsKeyReleased(KeyCode key) const { return mKeyboard.IsKeyReleased(key); }
    bool IsShiftDown() const { return mKeyboard.IsShiftDown(); }
    bool IsCtrlDown() const { return mKeyboard.IsCtrlDown(); }
    bool IsAltDown() const { return mKeyboard.IsAltDown(); }
    // The keys down now, in the platform's order.
    TypedCharacterList GetTypedCharacters() const { return PlatformInput::GetTypedCharacters(); }

    bool IsMouseButtonDown(MouseButtonCode button) const { return mMouse.IsButtonDown(button); }
    bool IsMouseButtonPressed(MouseButtonCode button) const { return mMouse.IsButtonPressed(button); }
    bool IsMouseButtonReleased(MouseButtonCode button) const { return mMouse.IsButtonReleased(button); }
    // The control went down (up) this frame; false for a null control.
    bool IsControlPressed(const Control* control) const;
    bool IsControlReleased(const Control* control) const;

    // The dead-zoned right stick of the last update, y up.
    Vector2 GetRightStick() const { return mRightStick; }

    // The slot that owns the keyboard and mouse; 0 at start.
    static uint8_t MousePlayerIndex;
    // How many of the game pad slots 0 to 3 hold a connected pad.
    static int32_t GetNumConnectedControllers();

    KeyboardHandler mKeyboard;
    MouseHandler mMouse;
    GamepadHandler mGamepad;
    uint8_t mControllerIndex;
    // This handler aims and moves with the mouse: the option UseMouse is on and it owns the mouse.
    bool mIsMousePlayer = false;
    Vector2 mRightStick;
};

}  // namespace vel
