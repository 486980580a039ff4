#pragma once
// The operating-system mouse cursors: fourteen kinds ("CursorDefault" ... "InvisibleCursor" and
// their "_HighContrast" variants) made through the platform's cursor factory, and the registry of
// the five player cursors by controller slot. Present so far: the factory, the cursor table and
// the registry; choosing the cursor from the mouse player's state comes with input. Main thread
// only.
#include <cstdint>

namespace vel
{

class PlayerCursor;

// Makes and releases the platform's cursors, and confines the system cursor. A cursor is an
// opaque pointer, null when none was made.
class PlatformCursorFactory
{
public:
    virtual ~PlatformCursorFactory() = default;
    virtual void* Create(const char* name) = 0;
    virtual void Destroy(void* cursor) = 0;
    // Confines the cursor to the rectangle (desktop coordinates, right and bottom excluded); an
    // empty rectangle releases it.
    virtual void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};

class CursorManager
{
public:
    static constexpr uint32_t kCursorCount = 14;
    static constexpr const char* kCursorNames[kCursorCount] = {
        "CursorDefault",
        "CursorDefaultPress",
        "CursorAttack",
        "CursorAttackPress",
        "CursorInteract",
        "CursorInteractPress",
        "CursorFreeAim",
        "CursorDefault_HighContrast",
        "CursorDefaultPress_HighContrast",
        "CursorAttack_HighContrast",
        "CursorAttackPress_HighContrast",
        "CursorInteract_HighContrast",
        "CursorInteractPress_HighContrast",
        "InvisibleCursor",
    };

    // Keeps `factory` (which must outlive the cursors) and makes the cursors.
    static void Init(PlatformCursorFactory* factory);
    // Refreshes the cursor from the mouse player's cursor state.
    static void UpdateMouseCursor();
    // The factory's clip; (0, 0, 0, 0) releases it. Nothing without a factory.
    static void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Releases the cursors through the factory.
    static void CleanUp();

    static constexpr uint8_t kPlayerCursorSlots = 5;
    // Files the cursor under its slot (slots past the last are ignored); not owned.
    static void RegisterCursor(PlayerCursor* cursor);
    static void UnregisterCursor(uint8_t slot);
    static PlayerCursor* GetCursor(uint8_t slot);
    // The cursor of the slot that owns the mouse; null while slot 0 has no cursor.
    static PlayerCursor* GetMouseCursor();
};

}  // namespace vel
