#pragma once
// The mouse as one input handler sees it: a stateless view of the platform input system's current
// and previous mouse state (there is one mouse). Answers are stable within one update however
// often they are asked. Main thread only.
//
// - Engine codes map onto platform slots: 0 left -> 0, 1 right -> 2, 2 middle -> 1, 3 -> 5, 4 -> 6.
// - The wheel codes 5 (up) and 6 (down) read the running wheel total after the last notch that
//   way: up is down and pressed in an update when that total's whole part grew, down when it
//   shrank; either is released in every update where its total did not change. A notch that
//   leaves its total where the previous notch that way left it is therefore not seen.
// - Any other code is never down, pressed or released.
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

class MouseHandler
{
public:
    bool IsButtonDown(MouseButtonCode button) const;
    bool IsButtonPressed(MouseButtonCode button) const;
    bool IsButtonReleased(MouseButtonCode button) const;
    // Any of the buttons 0 to 4 went down in this update.
    bool IsAnyButtonPressed() const;
    // The codes 0 to 6 held now, in that order.
    std::vector<MouseButtonCode> GetButtonsDown() const;
    // The wheel's movement since the previous update: 120 per notch, up positive.
    int32_t GetWheelDelta() const;
    // The movement since the previous update in design units.
    Vector2 GetDelta() const;
    // The position in window pixels; in full screen rescaled from the display's size to the
    // window's.
    int32_t GetX() const;
    int32_t GetY() const;
    // The platform's down flag of button 0 to 4 now or at the previous update; another code is
    // reported and reads as up.
    bool IsRawButtonDown(MouseButtonCode button) const;
    bool WasRawButtonDown(MouseButtonCode button) const;
};

}  // namespace vel
