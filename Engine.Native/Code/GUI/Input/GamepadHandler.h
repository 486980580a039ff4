#pragma once
// One game pad as one input handler sees it: a view of the platform input system's current and
// previous pad state at the pad position mPadIndex (0 to 4), plus the stick dead zone and the
// stick direction bits that menu navigation reads. The view keeps no device state: answers are
// stable within one update however often they are asked.
//
// - Buttons and axes are PadButtonCode slots; a code outside the pad block (below 0 or from
//   kPadButtonNone up) answers false or 0.
// - Sticks read y positive upward. The dead zone is radial (options ApplyDeadZone and DeadZone)
//   and does not rescale what passes; a stick direction needs its own component beyond DeadZone.
//
// Main thread only.
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class GamepadHandler
{
public:
    // Stick direction bits of mStickDirections and mPreviousStickDirections.
    static constexpr int32_t kLeftStickUp = 0x2;
    static constexpr int32_t kLeftStickDown = 0x4;
    static constexpr int32_t kLeftStickLeft = 0x8;
    static constexpr int32_t kLeftStickRight = 0x10;
    static constexpr int32_t kRightStickUp = 0x20;
    static constexpr int32_t kRightStickDown = 0x40;
    static constexpr int32_t kRightStickLeft = 0x80;
    static constexpr int32_t kRightStickRight = 0x100;
    // Pad positions of the platform input system.
    static constexpr uint8_t kPadPositions = 5;

    explicit GamepadHandler(uint8_t pad) : mPadIndex(pad) {}

    bool IsButtonDown(PadButtonCode button) const;
    // Down now and not at the previous update.
    bool IsButtonPressed(PadButtonCode button) const;
    bool IsButtonReleased(PadButtonCode button) const;
    bool IsAnyButtonDown() const;
    // Some button down now and none at the previous update.
    bool IsAnyButtonPressed() const;

    // The two axes of `pad`, current or previous, dead-zoned.
    static Vector2 GetStick(PadButtonCode xAxis, PadButtonCode yAxis, bool previous, uint8_t pad);
    Vector2 GetLeftStick() const;
    Vector2 GetPreviousLeftStick() const;
    Vector2 GetRightStick() const;
    // Raw axis values.
    float GetAxis(PadButtonCode axis) const;
    float GetPreviousAxis(PadButtonCode axis) const;
    // Zeroes both components while the option ApplyDeadZone is on and the stick lies within
    // DeadZone of the centre.
    static void ApplyDeadZone(float& x, float& y);
    // Any button down on `pad`, or either of its dead-zoned sticks off centre.
    static bool HasInput(uint8_t pad);
    // Rewrites mStickDirections from the current axes and, with `withPrevious`,
    // mPreviousStickDirections from the previous ones (else it becomes 0).
    void UpdateStickDirections(bool withPrevious);

    uint8_t GetPadIndex() const { return mPadIndex; }
    // Positions from kPadPositions up change nothing.
    void SetPadIndex(uint8_t pad);
    // Injected states for the autoplay player.
    void SetButtonState(PadButtonCode button, bool down);
    void SetAxis(PadButtonCode axis, float value);

    // The models 0 to 5.
    static bool IsSupportedModel(int32_t model);
    static bool IsGamepadConnected(uint8_t pad);
    static bool IsGamepadButtonPressed(uint8_t pad, PadButtonCode button);

    uint8_t mPadIndex;
    int32_t mStickDirections = 0;
    int32_t mPreviousStickDirections = 0;
};

}  // namespace vel
