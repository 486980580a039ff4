#pragma once
// The mouse as one input handler sees it: a stateless view of the platform input system's current
// and previous mouse buttons. Engine codes map onto platform slots: 0 left -> 0, 1 right -> 2,
// 2 middle -> 1, 3 -> 5, 4 -> 6. The wheel (codes 5 and 6) is not tracked yet: it never reads as
// moved, so it is never down or pressed and always released. Main thread only.
#include "Code/GUI/Input/KeyCodes.h"

namespace vel
{

class MouseHandler
{
public:
    bool IsButtonDown(MouseButtonCode button) const;
    bool IsButtonPressed(MouseButtonCode button) const;
    bool IsButtonReleased(MouseButtonCode button) const;
};

}  // namespace vel
