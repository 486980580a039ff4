#pragma once
// The live map editor. Its per-frame input entry dispatches the editor's own debug-key and mouse
// registries (with key repeat) while EditingMode is on and the debug GUI leaves the input alone.
// Selection, placement, unsaved changes, the leave request, the focus notices' drag state and the
// tool windows come with the editor; until then those calls are stand-ins
// (LiveEditorLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class InputHandler;

class LiveEditor
{
public:
    // The editor has been set up for this run; units then go without their script tables, and
    // model drawing does not hold the frame to its triangle budget.
    static inline bool INITIALIZED = false;

    // True when the editor consumed the frame's input.
    static bool HandleInput(InputHandler& input, float frameSeconds);
    // Registers the editor's key and mouse commands, once at start-up, when both DebugKeysEnabled
    // and UnsafeDebugKeysEnabled are on.
    static void RegisterCommands();
    // Runs `action` when the game may leave the current map: at once without unsaved edits,
    // otherwise after the designer answered the unsaved-changes question (or never, on cancel).
    static void AttemptLeave(const std::function<void()>& action);
    // The window got the focus back, with the left mouse button held or not, or lost it: the
    // editor's drag state ends.
    static void OnFocusGained(bool leftButtonHeld);
    static void OnFocusLost();
    // The world's steps: it exits, its map was cleared, the selection starts over (empties
    // sSelectedIds).
    static void OnWorldExit();
    static void OnMapCleared();
    static void ResetSelection();
    // The map's loading: the editor copies the map's group records before its things are created,
    // a map thing without data makes the map unsaved, and when the map starts the editor restores
    // its state when it edited that map last and editing starts.
    static void CopyMapGroups();
    static void MarkUnsavedChanges();
    static void RestoreStateForMap(const std::string& mapName);
    static void StartLiveEditing();
    // Draws the editor grid into the open batch (the world's layer walk, before the group the
    // option EditorDrawGridBeforeGroup names).
    static void DrawGrid();

    // The selected things' ids, in selection order.
    static std::vector<int32_t> sSelectedIds;
    // Space is held: things drawn only for the extents view are hidden. The editor's input sets it.
    static inline bool sHideExtentThings = false;
    // Set while live editing of the current map runs (the editor's start and stop set and clear
    // it); the unit manager's combat unit cap stays quiet meanwhile.
    static inline bool sLiveEditing = false;
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
