/*
 * Answers button, wheel and movement questions by comparing the platform's current mouse values
 * with those of the previous update, keeping nothing between calls. Codes 0 to 4 go through a slot
 * table to the platform's down flags, while the two wheel codes are judged by how a running total
 * changed. Positions are rescaled only in full screen, and movement is converted to design units.
 */
#include "Code/GUI/Input/MouseHandler.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/Helpers/Resolution.h"
#include "Platform/Os/Monitors.h"

#include <cmath>

namespace vel
{
namespace
{
constexpr MouseButtonCode kLastPlainMouseButton = 4;
constexpr MouseButtonCode kMouseWheelUp = 5;
constexpr MouseButtonCode kMouseWheelDown = 6;
// Indexed by button code without a bounds check, so callers must pass IsPlainMouseButton first.
constexpr int32_t kMouseButtonSlots[] = {kMouseSlotLeft, kMouseSlotRight, kMouseSlotMiddle, kMouseSlotX1, kMouseSlotX2};

bool IsPlainMouseButton(MouseButtonCode button)
{
    return button >= 0 && button <= kLastPlainMouseButton;
}

bool IsMouseSlotDown(MouseButtonCode button)
{
    return PlatformInput::IsButtonDown(InputDeviceKind::Mouse, kMouseButtonSlots[button], 0);
}

bool WasMouseSlotDown(MouseButtonCode button)
{
    return PlatformInput::WasButtonDown(InputDeviceKind::Mouse, kMouseButtonSlots[button], 0);
}

// The whole part of a mouse slot's value now minus that at the previous update.
int64_t MouseSlotWholeChange(int32_t slot)
{
    // Each value is truncated before the subtraction, so only a change of the whole part counts:
    // 1.2 to 1.9 gives 0, while 1.9 to 2.1 gives 1.
    const double now = std::trunc(static_cast<double>(PlatformInput::GetAxis(InputDeviceKind::Mouse, slot, 0)));
    const double before =
        std::trunc(static_cast<double>(PlatformInput::GetPreviousAxis(InputDeviceKind::Mouse, slot, 0)));
    return static_cast<int64_t>(now - before);
}

// The wheel up total must grow and the wheel down total must shrink: 240 to 360 is a move up, -120
// to -240 a move down.
bool IsWheelMoving(MouseButtonCode button)
{
    if (button == kMouseWheelUp)
        return MouseSlotWholeChange(kMouseSlotWheelUp) > 0;
    return MouseSlotWholeChange(kMouseSlotWheelDown) < 0;
}

bool IsWheelStill(MouseButtonCode button)
{
    return MouseSlotWholeChange(button == kMouseWheelUp ? kMouseSlotWheelUp : kMouseSlotWheelDown) == 0;
}

bool IsWheelButton(MouseButtonCode button)
{
    return button == kMouseWheelUp || button == kMouseWheelDown;
}

// A window coordinate, rescaled in full screen from the display's extent to the window's.
int32_t MousePosition(int32_t slot, int32_t windowExtent, bool horizontal)
{
    const float position = PlatformInput::GetAxis(InputDeviceKind::Mouse, slot, 0);
    if (!App::Exists() || !App::Instance()->mFullscreen)
        return static_cast<int32_t>(position);
    // The configured size stands in when the display index names no present monitor.
    float displayExtent = static_cast<float>(horizontal ? ConfigOptions::X : ConfigOptions::Y);
    if (ConfigOptions::DisplayIndex >= 0 &&
        static_cast<uint32_t>(ConfigOptions::DisplayIndex) < Monitors::GetMonitorCount())
    {
        const MonitorDesc* monitor = Monitors::GetMonitor(static_cast<uint32_t>(ConfigOptions::DisplayIndex));
        displayExtent =
            static_cast<float>(horizontal ? monitor->mDefaultResolution.mWidth : monitor->mDefaultResolution.mHeight);
    }
    // Without a usable extent the division below would be meaningless, so the position stays
    // unscaled.
    if (displayExtent <= 0.0f)
        return static_cast<int32_t>(position);
    // With a 1280 wide window on a 1920 wide display, position 960 becomes 1280 * 0.5 = 640.
    return static_cast<int32_t>(static_cast<float>(windowExtent) * (position / displayExtent));
}
}  // namespace

bool MouseHandler::IsButtonDown(MouseButtonCode button) const
{
    if (IsWheelButton(button))
        return IsWheelMoving(button);
    return IsPlainMouseButton(button) && IsMouseSlotDown(button);
}

bool MouseHandler::IsButtonPressed(MouseButtonCode button) const
{
    // A wheel has no held state, so pressed equals down and can be true in several updates running
    // while the total keeps changing.
    if (IsWheelButton(button))
        return IsWheelMoving(button);
    return IsPlainMouseButton(button) && IsMouseSlotDown(button) && !WasMouseSlotDown(button);
}

bool MouseHandler::IsButtonReleased(MouseButtonCode button) const
{
    // This is no edge test: it holds in every update without a change, even if the wheel was never
    // turned.
    if (IsWheelButton(button))
        return IsWheelStill(button);
    return IsPlainMouseButton(button) && !IsMouseSlotDown(button) && WasMouseSlotDown(button);
}

bool MouseHandler::IsAnyButtonPressed() const
{
    // The loop stops before the wheel codes, so scrolling does not count as a button press.
    for (MouseButtonCode button = 0; button <= kLastPlainMouseButton; ++button)
    {
        if (IsButtonPressed(button))
            return true;
    }
    return false;
}

std::vector<MouseButtonCode> MouseHandler::GetButtonsDown() const
{
    std::vector<MouseButtonCode> buttons;
    for (MouseButtonCode button = 0; button <= kMouseWheelDown; ++button)
    {
        if (IsButtonDown(button))
            buttons.push_back(button);
    }
    return buttons;
}

int32_t MouseHandler::GetWheelDelta() const
{
    // The middle button's slot doubles as the wheel: its down flag is the button, its axis value
    // the wheel total.
    return static_cast<int32_t>(MouseSlotWholeChange(kMouseSlotMiddle));
}

Vector2 MouseHandler::GetDelta() const
{
    const Vector2 now(PlatformInput::GetAxis(InputDeviceKind::Mouse, kMouseSlotX, 0),
                      PlatformInput::GetAxis(InputDeviceKind::Mouse, kMouseSlotY, 0));
    const Vector2 before(PlatformInput::GetPreviousAxis(InputDeviceKind::Mouse, kMouseSlotX, 0),
                         PlatformInput::GetPreviousAxis(InputDeviceKind::Mouse, kMouseSlotY, 0));
    // Both positions are converted before the subtraction, so a constant offset in the mapping
    // cancels out.
    return Resolution::WindowToGame(now) - Resolution::WindowToGame(before);
}

int32_t MouseHandler::GetX() const
{
    return MousePosition(kMouseSlotX, Resolution::sWindowWidth, true);
}

int32_t MouseHandler::GetY() const
{
    return MousePosition(kMouseSlotY, Resolution::sWindowHeight, false);
}

bool MouseHandler::IsRawButtonDown(MouseButtonCode button) const
{
    if (IsPlainMouseButton(button))
        return IsMouseSlotDown(button);
    // The wheel codes 5 and 6 end up here too, unlike in IsButtonDown.
    VEL_ASSERT_FAIL_MSG("Requesting a non-existent mouse button");
    return false;
}

bool MouseHandler::WasRawButtonDown(MouseButtonCode button) const
{
    if (IsPlainMouseButton(button))
        return WasMouseSlotDown(button);
    VEL_ASSERT_FAIL_MSG("Requesting a non-existent mouse button");
    return false;
}

}  // namespace vel
