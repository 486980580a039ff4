/*
 * Answers button, stick and axis questions for one pad by reading PlatformInput with mPadIndex.
 * Button states and axis values are not copied here: presses and releases come from comparing
 * PlatformInput's current and previous state. Only the stick direction bits are stored, and they
 * change when UpdateStickDirections is called, so call it after the axes change and before the
 * bits are read.
 */
#include "Code/GUI/Input/GamepadHandler.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHelpers.h"

namespace vel
{
namespace
{
constexpr int32_t kLastSupportedGamepadModel = 5;

// Guards the reads and writes that take a code from the caller; kPadButtonNone and negative codes
// are refused.
bool IsPadSlot(PadButtonCode code)
{
    return code >= 0 && code < kPadButtonNone;
}

// Ties a stick's two axes to the four direction bits they can set.
struct StickBits
{
    PadButtonCode mXAxis;
    PadButtonCode mYAxis;
    int32_t mRight;
    int32_t mLeft;
    int32_t mUp;
    int32_t mDown;
};

// One row for each stick, so that a single loop serves both; their bits end up in the same mask.
constexpr StickBits kStickBits[] = {
    {GamepadButtonId::LeftStickX, GamepadButtonId::LeftStickY, GamepadHandler::kLeftStickRight,
     GamepadHandler::kLeftStickLeft, GamepadHandler::kLeftStickUp, GamepadHandler::kLeftStickDown},
    {GamepadButtonId::RightStickX, GamepadButtonId::RightStickY, GamepadHandler::kRightStickRight,
     GamepadHandler::kRightStickLeft, GamepadHandler::kRightStickUp, GamepadHandler::kRightStickDown},
};

// The direction bits of both sticks, read raw: the dead zone applies whatever ApplyDeadZone says.
int32_t StickDirectionBits(uint8_t pad, bool previous)
{
    // The dead zone is tested on the stick's length and then on each axis. With a dead zone of
    // 0.25, (0.2, 0.2) is outside the circle (0.08 against 0.0625) but sets no bit, (0.3, 0.1)
    // sets right only, and (0.5, 0.5) sets right and up.
    const float deadZone = ConfigOptions::DeadZone;
    int32_t bits = 0;
    for (const StickBits& stick : kStickBits)
    {
        float x = previous ? PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, stick.mXAxis, pad)
                           : PlatformInput::GetAxis(InputDeviceKind::Gamepad, stick.mXAxis, pad);
        float y = previous ? PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, stick.mYAxis, pad)
                           : PlatformInput::GetAxis(InputDeviceKind::Gamepad, stick.mYAxis, pad);
        if (x * x + y * y < deadZone * deadZone)
        {
            x = 0.0f;
            y = 0.0f;
        }
        if (x > deadZone)
            bits |= stick.mRight;
        if (x < -deadZone)
            bits |= stick.mLeft;
        if (y > deadZone)
            bits |= stick.mUp;
        if (y < -deadZone)
            bits |= stick.mDown;
    }
    return bits;
}
}  // namespace

bool GamepadHandler::IsButtonDown(PadButtonCode button) const
{
    return IsPadSlot(button) && PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, button, mPadIndex);
}

// True only in the frame where the button goes down. A refused code already fails in IsButtonDown.
bool GamepadHandler::IsButtonPressed(PadButtonCode button) const
{
    return IsButtonDown(button) && !PlatformInput::WasButtonDown(InputDeviceKind::Gamepad, button, mPadIndex);
}

bool GamepadHandler::IsButtonReleased(PadButtonCode button) const
{
    // The code is tested here as well, because IsButtonDown is false for a refused code, which
    // alone would look like a button that is up.
    return IsPadSlot(button) && !IsButtonDown(button) &&
           PlatformInput::WasButtonDown(InputDeviceKind::Gamepad, button, mPadIndex);
}

bool GamepadHandler::IsAnyButtonDown() const
{
    return PlatformInput::GetNumDown(InputDeviceKind::Gamepad, mPadIndex) > 0;
}

// Means a change from no button to at least one: a second button pressed while the first is held
// does not count.
bool GamepadHandler::IsAnyButtonPressed() const
{
    return IsAnyButtonDown() && PlatformInput::GetPreviousNumDown(InputDeviceKind::Gamepad, mPadIndex) == 0;
}

// Takes the pad as an argument rather than using mPadIndex, so HasInput can ask about any pad. If
// either axis code is refused, the whole stick reads as zero.
Vector2 GamepadHandler::GetStick(PadButtonCode xAxis, PadButtonCode yAxis, bool previous, uint8_t pad)
{
    if (!IsPadSlot(xAxis) || !IsPadSlot(yAxis))
        return Vector2();
    float x = previous ? PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, xAxis, pad)
                       : PlatformInput::GetAxis(InputDeviceKind::Gamepad, xAxis, pad);
    float y = previous ? PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, yAxis, pad)
                       : PlatformInput::GetAxis(InputDeviceKind::Gamepad, yAxis, pad);
    ApplyDeadZone(x, y);
    return Vector2(x, y);
}

Vector2 GamepadHandler::GetLeftStick() const
{
    return GetStick(GamepadButtonId::LeftStickX, GamepadButtonId::LeftStickY, false, mPadIndex);
}

Vector2 GamepadHandler::GetPreviousLeftStick() const
{
    return GetStick(GamepadButtonId::LeftStickX, GamepadButtonId::LeftStickY, true, mPadIndex);
}

Vector2 GamepadHandler::GetRightStick() const
{
    return GetStick(GamepadButtonId::RightStickX, GamepadButtonId::RightStickY, false, mPadIndex);
}

// The raw value: unlike the stick getters, this applies no dead zone. A refused code reads as 0.
float GamepadHandler::GetAxis(PadButtonCode axis) const
{
    return IsPadSlot(axis) ? PlatformInput::GetAxis(InputDeviceKind::Gamepad, axis, mPadIndex) : 0.0f;
}

float GamepadHandler::GetPreviousAxis(PadButtonCode axis) const
{
    return IsPadSlot(axis) ? PlatformInput::GetPreviousAxis(InputDeviceKind::Gamepad, axis, mPadIndex) : 0.0f;
}

// Treats the two axes as one vector and clears both or neither. With a dead zone of 0.25, (0.1,
// 0.1) becomes zero, while (0.3, 0.1) stays as it is, small y included; values outside are not
// rescaled.
void GamepadHandler::ApplyDeadZone(float& x, float& y)
{
    const float deadZone = ConfigOptions::DeadZone;
    if (ConfigOptions::ApplyDeadZone && x * x + y * y < deadZone * deadZone)
    {
        x = 0.0f;
        y = 0.0f;
    }
}

bool GamepadHandler::HasInput(uint8_t pad)
{
    if (PlatformInput::GetNumDown(InputDeviceKind::Gamepad, pad) > 0)
        return true;
    const Vector2 left = GetStick(GamepadButtonId::LeftStickX, GamepadButtonId::LeftStickY, false, pad);
    const Vector2 right = GetStick(GamepadButtonId::RightStickX, GamepadButtonId::RightStickY, false, pad);
    // The sticks come through GetStick, so with ApplyDeadZone off the slightest deflection counts
    // as input.
    return left.x != 0.0f || left.y != 0.0f || right.x != 0.0f || right.y != 0.0f;
}

void GamepadHandler::UpdateStickDirections(bool withPrevious)
{
    mStickDirections = StickDirectionBits(mPadIndex, false);
    // Without the previous state the old bits are zero, so a direction already held compares as
    // new.
    mPreviousStickDirections = withPrevious ? StickDirectionBits(mPadIndex, true) : 0;
}

void GamepadHandler::SetPadIndex(uint8_t pad)
{
    // An index out of range leaves the current pad selected.
    if (pad < kPadPositions)
        mPadIndex = pad;
}

void GamepadHandler::SetButtonState(PadButtonCode button, bool down)
{
    if (IsPadSlot(button))
        PlatformInput::SetButtonState(InputDeviceKind::Gamepad, button, down ? 1 : 0, mPadIndex);
}

// Writes to PlatformInput only; the stored direction bits keep their value until the next
// UpdateStickDirections.
void GamepadHandler::SetAxis(PadButtonCode axis, float value)
{
    if (IsPadSlot(axis))
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, axis, value, mPadIndex);
}

// Models 0 to 5 are supported; -1 and 6 are not.
bool GamepadHandler::IsSupportedModel(int32_t model)
{
    return model >= 0 && model <= kLastSupportedGamepadModel;
}

bool GamepadHandler::IsGamepadConnected(uint8_t pad)
{
    return PlatformInput::IsGamepadConnected(pad);
}

bool GamepadHandler::IsGamepadButtonPressed(uint8_t pad, PadButtonCode button)
{
    return PlatformInput::IsGamepadButtonPressed(pad, button);
}

}  // namespace vel
