#pragma once
// PlayerCursor: one player's pointer in the 1920x1080 design space of the screen, the thing under
// it and the kind of pointer to show. Every input handler owns one and registers it with the
// CursorManager under its controller slot.
//
// Still to come: the cursor's own update (hover, use, kind) does not run yet; a cursor holds its
// hover and kind as set.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class PlayerCursor
{
public:
    // The slot of a cursor built without one.
    static constexpr uint8_t kDefaultSlot = 4;

    PlayerCursor() = default;
    explicit PlayerCursor(uint8_t slot) : mSlot(slot) {}

    // Moves the cursor (no clamping); the old position becomes the previous one.
    void SetPosition(Vector2 position);
    // The world point under the cursor through the camera.
    Vector2 GetWorldPosition() const;

    // Forces the next hover test even when the position did not change.
    bool mRefreshHover = false;
    // The id of the thing under the cursor, -1 for none.
    int32_t mHoveredThingId = -1;
    Vector2 mPosition{960.0f, 540.0f};
    Vector2 mPreviousPosition{960.0f, 540.0f};
    // Index of the operating-system cursor shown (CursorManager::kCursorNames).
    uint32_t mKind = 0;
    uint8_t mSlot = kDefaultSlot;
};

}  // namespace vel
