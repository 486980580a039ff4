#pragma once
// The operating-system mouse cursors and the player cursors' registry.
//
// - Fourteen OS cursors, one per CursorKind, are made through the platform's factory at
//   Initialize and owned here until Shutdown; a kind whose image could not be made still has a
//   cursor object, which hides the pointer when applied.
// - Five player cursors are filed by controller slot; they are not owned (each lives in its input
//   handler, which files it at construction and takes it back at destruction).
// - Whether cursors are shown and act follows the editor, the debug GUI, the UI animations, the top
//   menu's cursor flags and the first player's input.
//
// Main thread only.
#include <cstdint>
#include <unordered_map>

namespace vel
{

class PlayerCursor;
struct Rectangle;

// One OS cursor, owned by the CursorManager.
class PlatformCursor
{
public:
    virtual ~PlatformCursor() = default;
    // Shows this cursor on the game window.
    virtual void Apply() = 0;
};

// Makes the platform's cursors and confines the system cursor.
class PlatformCursorFactory
{
public:
    // A new cursor for the kind's name; never null (a cursor without an image hides the pointer).
    virtual PlatformCursor* Create(const char* name) = 0;
    // Confines the cursor to the rectangle (desktop coordinates, right and bottom excluded); an
    // empty rectangle releases it.
    virtual void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual ~PlatformCursorFactory() = default;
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

    static constexpr uint32_t kInvisibleCursor = 13;

    // Keeps `factory` (which must outlive the cursors), makes the cursors and empties the player
    // cursor slots.
    static void Initialize(PlatformCursorFactory* factory);
    // Shows the mouse player's cursor kind; once per frame.
    static void UpdateOSCursor();
    // The factory's clip; (0, 0, 0, 0) releases it. Nothing without a factory.
    static void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Destroys the OS cursors; their entries stay, empty.
    static void DestroyAllCursors();
    // Destroys the OS cursors and forgets them.
    static void Shutdown();

    static constexpr uint8_t kPlayerCursorSlots = 5;
    // Files the cursor under its slot (not owned); a slot beyond the registry is reported and
    // nothing is filed.
    static void RegisterCursor(PlayerCursor* cursor);
    static void UnregisterCursor(uint8_t slot);
    // The cursor of the slot; null when none is registered there.
    static PlayerCursor* GetCursor(uint8_t slot);
    // The cursor of the player who owns the keyboard and mouse; null while slot 0 is empty.
    static PlayerCursor* GetMouseCursor();
    // Whether a cursor is to be shown: the editor, the draw-sort debugger, the debug GUI's hold on
    // the mouse and the text debug display show it; with `hideWhenUIHidden`, UI animations switched
    // off hide it in a running world; the top menu may force it on or off; a running world whose
    // first player has no input hides it.
    static bool IsCursorVisible(bool hideWhenUIHidden);
    // Whether cursors act (hover, click): IsCursorVisible whatever the UI animations say.
    static bool AreCursorsActive();
    // Whether player 0's cursor lies in the world rectangle while cursors are active.
    static bool IsAnyCursorOverWorldRect(const Rectangle& worldRect);
    // Whether the mouse player's cursor lies in the screen rectangle while cursors are active.
    static bool IsMouseCursorOverRect(const Rectangle& screenRect, int32_t margin);

    static PlayerCursor* sPlayerCursors[kPlayerCursorSlots];
    static std::unordered_map<uint32_t, PlatformCursor*> sOSCursors;
    static PlatformCursorFactory* sCursorFactory;
};

}  // namespace vel
