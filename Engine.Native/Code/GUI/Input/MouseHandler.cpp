#include "Code/GUI/Input/MouseHandler.h"

#include "Code/GUI/Input/InputHelpers.h"

namespace vel
{
namespace
{
constexpr MouseButtonCode kLastButton = 4;
constexpr int32_t kPlatformSlots[] = {0, 2, 1, 5, 6};

bool IsButton(MouseButtonCode button)
{
    return button >= 0 && button <= kLastButton;
}

bool IsSlotDown(MouseButtonCode button)
{
    return PlatformInput::IsButtonDown(InputDeviceKind::Mouse, kPlatformSlots[button], 0);
}

bool WasSlotDown(MouseButtonCode button)
{
    return PlatformInput::WasButtonDown(InputDeviceKind::Mouse, kPlatformSlots[button], 0);
}
}  // namespace

bool MouseHandler::IsButtonDown(MouseButtonCode button) const
{
    return IsButton(button) && IsSlotDown(button);
}

bool MouseHandler::IsButtonPressed(MouseButtonCode button) const
{
    return IsButton(button) && IsSlotDown(button) && !WasSlotDown(button);
}

bool MouseHandler::IsButtonReleased(MouseButtonCode button) const
{
    if (!IsButton(button))
        return true;
    return !IsSlotDown(button) && WasSlotDown(button);
}

}  // namespace vel
