#pragma once
// PlayerCursor: one controller slot's pointer, a position in the 1920x1080 design space of the
// screen. CursorManager keeps a pointer to each registered cursor, so a cursor stays at one address
// while registered.
//
// Least form: the cursor's update (mouse following, hovering, use on click) comes with input; a
// cursor holds its slot and position.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class PlayerCursor
{
public:
    static constexpr uint8_t kDefaultSlot = 4;

    explicit PlayerCursor(uint8_t slot = kDefaultSlot) : mSlot(slot) {}

    uint8_t mSlot;
    Vector2 mPosition{960.0f, 540.0f};  // the centre of the design screen
};

}  // namespace vel
