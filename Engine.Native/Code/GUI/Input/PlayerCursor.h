#pragma once
// PlayerCursor: one player's pointer in the 1920x1080 design space of the screen, the thing under
// it and the kind of OS cursor to show. Every input handler owns one and files it with the
// CursorManager under its controller slot.
//
// - The mouse player's cursor follows the mouse; others move by free-form selection and through
//   SetPosition (scripts, screens). Positions are never clamped: a mouse left of the viewport gives
//   a negative x.
// - The hover update finds the useable thing under the cursor, lights it, uses cursor-only
//   interactions on a click or a held "Select", and raises the scripts' mouse-over and mouse-off
//   once per change. A hovered thing that went away is forgotten without a mouse-off.
//
// Main thread only.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class InputHandler;
class Thing;
struct Rectangle;

// The index of an OS cursor (CursorManager::kCursorNames).
using CursorKind = uint32_t;

class PlayerCursor
{
public:
    // The slot of a cursor built without one.
    static constexpr uint8_t kDefaultSlot = 4;

    PlayerCursor() = default;
    explicit PlayerCursor(uint8_t slot) : mSlot(slot) {}

    // Takes the other's slot, kind, positions and hovered id; a hovered other asks for a new
    // hover test.
    void Assign(const PlayerCursor& other);
    // Moves the cursor (no clamping); the old position becomes the previous one.
    void SetPosition(Vector2 position);
    // The world point under the cursor through the camera.
    Vector2 GetWorldPosition() const;
    // The hovered thing while it exists; null otherwise.
    Thing* GetHoveredThing() const;
    // The position, each coordinate truncated toward zero, lies in the rectangle (left and top
    // edges included). The margin has no effect.
    bool IsOverRect(const Rectangle& screenRect, int32_t margin) const;
    bool IsOverWorldRect(const Rectangle& worldRect) const;

    // The per-update step of the handler's cursor: the mouse position in window pixels.
    void Update(InputHandler& input, int32_t mouseX, int32_t mouseY, float dt);
    void UpdateKind(InputHandler& input);
    void UpdateHoveredThing(InputHandler& input, uint8_t searchFlag, float dt);
    // Shows this cursor's kind when it is the mouse player's and cursors are visible; hides the
    // pointer when cursors are not.
    void ApplyOSCursor() const;

    // Forces the next hover test even when the position did not change.
    bool mRefreshHover = false;
    // The id of the thing under the cursor, -1 for none.
    int32_t mHoveredThingId = -1;
    Vector2 mPosition{960.0f, 540.0f};
    Vector2 mPreviousPosition{960.0f, 540.0f};
    CursorKind mKind = 0;
    uint8_t mSlot = kDefaultSlot;
};

}  // namespace vel
