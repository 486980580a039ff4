#pragma once
// The operating-system mouse cursors: fourteen kinds ("CursorDefault" ... "InvisibleCursor" and
// their "_HighContrast" variants) made through the platform's cursor factory, the registry of the
// five player cursors by controller slot, and whether cursors are shown and active. Choosing the
// cursor from the mouse player's state and the world-rectangle query are still stand-ins
// (CursorManagerLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

class PlayerCursor;
struct Rectangle;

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
    // Indexed by CursorKind; each name is also the cursor file's base name.
    static constexpr const char* kCursorNames[kCursorCount] = {
        "CursorDefault",
        "CursorDefaultPress",
        "CursorAttack",
        "CursorAttackPress",
        "CursorInteract",
        "CursorInteractPress",
        "CursorDefault_HighContrast",
        "CursorDefaultPress_HighContrast",
        "CursorAttack_HighContrast",
        "CursorAttackPress_HighContrast",
        "CursorInteract_HighContrast",
        "CursorInteractPress_HighContrast",
        "CursorFreeAim",
        "InvisibleCursor",
    };

    // Keeps `factory` (which must outlive the cursors) and makes the cursors.
    static void Initialize(PlatformCursorFactory* factory);
    // Refreshes the cursor from the mouse player's cursor state.
    static void UpdateOSCursor();
    // The factory's clip; (0, 0, 0, 0) releases it. Nothing without a factory.
    static void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Releases the cursors through the factory.
    static void Shutdown();

    static constexpr uint8_t kPlayerCursorSlots = 5;
    // Files the cursor under its slot (not owned); a slot beyond the registry is reported.
    static void RegisterCursor(PlayerCursor* cursor);
    static void UnregisterCursor(uint8_t slot);
    // The cursor of the slot; null when none is registered there.
    static PlayerCursor* GetCursor(uint8_t slot);
    // The cursor of the player who owns the keyboard and mouse; null while slot 0 is empty.
    static PlayerCursor* GetMouseCursor();
    // Whether a cursor is to be shown: the editor, the debug GUI's hold on the mouse and the text
    // debug display show it; with `hideWhenUIHidden`, UI animations switched off hide it in a
    // running world; a running world whose first player has no input hides it.
    static bool IsCursorVisible(bool hideWhenUIHidden);
    // Whether cursors act (hover, click): IsCursorVisible whatever the UI animations say.
    static bool AreCursorsActive();
    // Whether player 0's cursor lies in the world rectangle while cursors are active.
    static bool IsAnyCursorOverWorldRect(const Rectangle& worldRect);

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
