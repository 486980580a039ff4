#pragma once
// The per-controller view of input. One handler exists per controller slot (0 to 3 for game pads,
// 4 for a player without a pad), built in place by the player manager and never moved: the
// CursorManager keeps a pointer to its cursor. The keyboard and mouse belong to the one slot
// numbered by InputHandler::MousePlayerIndex; only that handler folds keys and mouse buttons into
// its control words and moves its cursor with the mouse. Device queries forward to the views
// whatever slot asks (there is one keyboard).
//
// - Update turns the devices' state into one word per registered control: kControlDown,
//   kControlPressed and kControlReleased, the OR over every binding, so one word can say held
//   and released at once (one key still held, another bound key let go).
// - The report and screenshot controls are tested before the words are recomputed, so they act
//   one update after the update in which their control went down.
// - A query with a control the registry does not hold, or a registry larger than the words,
//   answers as an idle control.
//
// Main thread only.
#include "Code/GUI/Input/GamepadHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/Input/MouseHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vel
{

class Control;
class Thing;

class InputHandler
{
public:
    static constexpr uint32_t kControlDown = 2;
    static constexpr uint32_t kControlPressed = 4;
    static constexpr uint32_t kControlReleased = 8;

    // Builds the slot's cursor and files it with the CursorManager under the slot.
    explicit InputHandler(uint8_t controllerIndex);
    // Clears the CursorManager's slot while it still holds this handler's cursor.
    ~InputHandler();
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    // Once per fixed update, after injected input and before anything reads the control states.
    void Update(float dt);

    // The word computed from the control's bindings now; 0 for a disabled or null control.
    uint32_t GetControlState(const Control* control) const;
    // The word of the last update; false for a null control.
    bool IsControlDown(const Control* control) const;
    bool IsControlPressed(const Control* control) const;
    bool IsControlReleased(const Control* control) const;
    // Store into (OR into) the word of the registered control with the same name, so a copy of a
    // control reaches the registered one's slot.
    void SetControlState(const Control* control, uint32_t word);
    void AddControlState(const Control* control, uint32_t bits);
    bool IsSelectPressed() const;
    bool IsSelectDown() const;
    bool IsCancelPressed() const;
    bool IsMoveLeftPressed() const;
    bool IsMoveRightPressed() const;

    bool IsKeyDown(KeyCode key) const { return mKeyboard.IsKeyDown(key); }
    bool IsKeyPressed(KeyCode key) const { return mKeyboard.IsKeyPressed(key); }
    bool IsKeyReleased(KeyCode key) const { return mKeyboard.IsKeyReleased(key); }
    bool IsShiftDown() const { return mKeyboard.IsShiftDown(); }
    bool IsCtrlDown() const { return mKeyboard.IsCtrlDown(); }
    bool IsAltDown() const { return mKeyboard.IsAltDown(); }
    bool IsAnyKeyDown() const { return mKeyboard.IsAnyKeyDown(); }
    bool IsAnyKeyPressed() const { return mKeyboard.IsAnyKeyPressed(); }
    // The keys down now, in the order they went down.
    TypedCharacterList GetTypedCharacters() const { return mKeyboard.GetTypedCharacters(); }

    bool IsMouseButtonDown(MouseButtonCode button) const { return mMouse.IsButtonDown(button); }
    bool IsMouseButtonPressed(MouseButtonCode button) const { return mMouse.IsButtonPressed(button); }
    bool IsMouseButtonReleased(MouseButtonCode button) const { return mMouse.IsButtonReleased(button); }
    std::vector<MouseButtonCode> GetMouseButtonsDown() const { return mMouse.GetButtonsDown(); }
    bool IsAnyMouseButtonPressed() const { return mMouse.IsAnyButtonPressed(); }
    // Design units (1920x1080).
    Vector2 GetMouseDelta() const { return mMouse.GetDelta(); }
    int32_t GetMouseWheelDelta() const { return mMouse.GetWheelDelta(); }

    bool IsGamepadButtonDown(PadButtonCode button) const { return mGamepad.IsButtonDown(button); }
    bool IsGamepadButtonPressed(PadButtonCode button) const { return mGamepad.IsButtonPressed(button); }
    bool IsGamepadButtonReleased(PadButtonCode button) const { return mGamepad.IsButtonReleased(button); }
    bool IsAnyGamepadButtonDown() const { return mGamepad.IsAnyButtonDown(); }
    // The dead-zoned left stick as the last update took it, y up.
    Vector2 GetLeftStick() const { return mLeftStick; }
    Vector2 GetPreviousLeftStick() const { return mGamepad.GetPreviousLeftStick(); }
    // The dead-zoned right stick now, y up.
    Vector2 GetRightStick() const { return mGamepad.GetRightStick(); }
    static bool HasGamepadInput(uint8_t pad) { return GamepadHandler::HasInput(pad); }
    uint8_t GetGamepadIndex() const { return mGamepad.GetPadIndex(); }
    // Positions from 5 up change nothing.
    void SetGamepadIndex(uint8_t pad) { mGamepad.SetPadIndex(pad); }
    bool Rumble(float low, float high, int32_t durationMs) const;
    void SetLightColor(uint8_t red, uint8_t green, uint8_t blue) const;
    // Injected states for the autoplay player.
    void SetGamepadButtonState(PadButtonCode button, bool down) { mGamepad.SetButtonState(button, down); }
    void SetGamepadAxis(PadButtonCode axis, float value) { mGamepad.SetAxis(axis, value); }

    // Design space (1920x1080); the screen position is the same point.
    Vector2 GetCursorPosition() const { return mCursor.mPosition; }
    Vector2 GetCursorScreenPosition() const { return mCursor.mPosition; }
    Vector2 GetCursorWorldPosition() const;

    bool HasGamepadActivity() const;
    bool HasAnyInput() const;
    bool IsCursorClickDown() const;
    bool IsCursorClickPressed() const;

    // Unit vectors or (0, 0), y up; opposite inputs cancel. The move vector doubles x before it is
    // normalised, so up and right is (2, 1) / sqrt(5), not a 45-degree diagonal.
    Vector2 GetWasdVector() const;
    Vector2 GetArrowKeysVector() const;
    Vector2 GetDPadVector() const;
    Vector2 GetMoveVector() const;

    // Pressed: the direction's control went down, or a stick crossed into that direction in this
    // update. Held: the control is held, a stick points that way or the arrow key is held. Each
    // rewrites the pad view's stick direction bits.
    bool IsNavigateUpPressed();
    bool IsNavigateDownPressed();
    bool IsNavigateLeftPressed();
    bool IsNavigateRightPressed();
    bool IsNavigateUpHeld();
    bool IsNavigateDownHeld();
    bool IsNavigateLeftHeld();
    bool IsNavigateRightHeld();

    // Moves this handler's cursor from the mouse or the pad and runs free-form selection.
    void UpdateCursor(float dt);
    // Free-form selection steers the mouse slot's cursor: the mouse is off, the pad cursor option
    // is on and no menu other than the in-game UI is open.
    bool IsFreeFormCursorActive() const;
    // One step of free-form selection from the sticks, D-pad, W/A/S/D and arrow keys: a strong push
    // steps at once, a held direction repeats after the repeat delay at the repeat interval.
    void UpdateFreeFormCursor(float dt);
    // Moves the cursor to the first selectable thing a probe walking from `start` toward
    // `direction` (y down) meets; the probe leaves the screen at most once per axis (with wrapping)
    // and then the cursor stays.
    void SelectInDirection(Vector2 direction, Vector2 start, const std::unordered_set<Thing*>& candidates,
                           const Thing* excluded);
    // Moves the cursor to the selectable thing nearest to `point`; stays without one.
    void SnapCursorToNearestSelectable(Vector2 point, const std::unordered_set<Thing*>& candidates);

    // The slot that owns the keyboard and mouse; 0 at start and after every reset.
    static uint8_t MousePlayerIndex;
    // How many of the game pad slots 0 to 3 hold a connected pad.
    static int32_t GetNumConnectedControllers();
    // The keys the key-mapping screen refuses to bind.
    static bool IsReservedKey(KeyCode key);

    Vector2 mCursorInput;
    KeyboardHandler mKeyboard;
    MouseHandler mMouse;
    GamepadHandler mGamepad;
    float mRepeatTimer = -1.0f;
    // This handler aims and moves with the mouse: the option UseMouse was on and it owned the
    // mouse at the end of the last update, or the player switched the input method since.
    bool mIsMousePlayer = false;
    PlayerCursor mCursor;
    uint8_t mControllerIndex;
    Vector2 mLeftStick;
    std::vector<uint32_t> mControlStates;

private:
    uint32_t GetWord(const Control* control) const;
    uint32_t* FindRegisteredWord(const Control* control);
    bool IsNavigatePressed(const char* control, int32_t stickBits);
    bool IsNavigateHeld(const char* control, int32_t stickBits, KeyCode arrowKey);
};

// Releases the controls' key storage and registry, then the cursors (the application's end).
void ShutdownInput();

}  // namespace vel
