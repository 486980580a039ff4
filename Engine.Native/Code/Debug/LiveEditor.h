#pragma once
// The live map editor. Present so far: its per-frame input entry, which dispatches the editor's
// own debug-key and mouse registries (with key repeat) while EditingMode is on and the debug GUI
// leaves the input alone. Selection, placement and the tool windows come with the editor. Main
// thread only.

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
};

}  // namespace vel
