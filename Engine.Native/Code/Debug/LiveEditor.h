#pragma once
// The live map editor. Present so far: its per-frame input entry, which dispatches the editor's
// own debug-key and mouse registries (with key repeat) while EditingMode is on and the debug GUI
// leaves the input alone, and the leave request, which runs its action at once because nothing
// can be edited yet. Selection, placement, unsaved changes, the focus notices' drag state and the
// tool windows come with the editor; until then those calls are reported through sCallRecorder.
// Main thread only.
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
    // True when the editor consumed the frame's input.
    static bool HandleInput(InputHandler& input, float frameSeconds);
    // Registers the editor's key and mouse commands, once at start-up, when both DebugKeysEnabled
    // and UnsafeDebugKeysEnabled are on; the command tables come with the editor.
    static void RegisterCommands();
    // Runs `action` when the game may leave the current map: at once without unsaved edits,
    // otherwise after the designer answered the unsaved-changes question (or never, on cancel).
    // Reported as "AttemptLeave".
    static void AttemptLeave(const std::function<void()>& action);
    // The window got the focus back, with the left mouse button held or not ("OnFocusGained <0 or
    // 1>"), or lost it ("OnFocusLost"): the editor's drag state ends.
    static void OnFocusGained(bool leftButtonHeld);
    static void OnFocusLost();
    // The world's steps: it exits ("OnWorldExit"), its map was cleared ("OnMapCleared"), the
    // selection starts over ("ResetSelection"; empties sSelectedIds).
    static void OnWorldExit();
    static void OnMapCleared();
    static void ResetSelection();
    // The map's loading: the editor copies the map's group records before its things are created
    // ("CopyMapGroups"), a map thing without data makes the map unsaved ("MarkUnsavedChanges"),
    // and when the map starts the editor restores its state when it edited that map last
    // ("RestoreStateForMap <map name>") and editing starts ("StartLiveEditing").
    static void CopyMapGroups();
    static void MarkUnsavedChanges();
    static void RestoreStateForMap(const std::string& mapName);
    static void StartLiveEditing();

    // The selected things' ids, in selection order; nothing can be selected yet, so it stays empty.
    static std::vector<int32_t> sSelectedIds;
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
