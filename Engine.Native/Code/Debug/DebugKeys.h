#pragma once
// Debug keys and debug mouse buttons, the debug module's input side (Debug/Debug.h holds the rest):
// named actions bound to a key or mouse button under one exact combination of Control, Shift and
// Alt, in four process-wide registries (general keys and mouse buttons, and the live editor's
// own). Once per frame the players' input pass calls HandleInput for each player; for the player
// that owns keyboard and mouse it fires at most one action, drives the fast-forward and frame-step
// keys and says whether the frame's input was consumed. The text entry of the developer screens
// lives here too, since it shares the key-repeat timer. Debug::Shutdown empties the registries.
//
// The registries are inline variables, so that they are constructed before any static initialiser
// that registers actions from a unit including this header. Everything here runs on the main
// thread and takes no lock. A callback may register or remove actions: the action is copied before
// it fires.
#include "Code/Debug/DebugAction.h"
#include "Code/GUI/Input/KeyCodes.h"

#include <cstdint>
#include <string>

namespace vel
{

class InputHandler;
class GUIComponentTextBox;

namespace Debug
{
inline DebugActionRegistry sKeyActions;
inline DebugActionRegistry sMouseActions;
inline DebugActionRegistry sEditorKeyActions;
inline DebugActionRegistry sEditorMouseActions;

// Seconds until a held key acts again; shared by every debug action and by text entry.
extern float sKeyRepeatTimer;

// True when `key` acts this input pass: on its press (which starts the repeat delay
// TextInputRepeatDelay) and, when `repeat`, while it is held, once each TextInputRepeatInterval
// after the delay ran out. Moves sKeyRepeatTimer by `frameSeconds` while the key is held.
bool KeyActsWithRepeat(KeyCode key, const InputHandler& input, float frameSeconds, bool repeat);
// While set, every input pass that reaches the fast-forward step resets the time scale to 1.0.
extern bool sForceNormalTimeScale;
// Input passes since the world last stepped a single frame.
extern int32_t sStepFrameHoldCount;
// Cleared at the start of every input pass; debug drawers that see it copy their text this frame.
extern bool sCopyDebugTextRequested;

// Files the action under (modifier, key) in `registry`. A key already bound under the modifier is
// reported ("Debug Key Already Registered: %s") and keeps its first action. An action not from
// code on W, A, S or D is reported and filed all the same.
void RegisterDebugAction(DebugKeyModifier modifier, KeyCode key, DebugAction action, DebugActionRegistry& registry);
// The same for a mouse button ("Debug Mouse Button Already Registered: %s"), without the W, A,
// S, D check.
void RegisterDebugMouseAction(DebugKeyModifier modifier, MouseButtonCode button, DebugAction action,
                              DebugActionRegistry& registry);
// A safe, non-repeating action in sKeyActions.
void RegisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Callback callback, std::string name,
                      DebugAction::Source from, std::string requiredOption, std::string blockingOption,
                      bool marksDebugToolsUsed);
void RegisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Callback callback, std::string name,
                      DebugAction::Source from, DebugActionRegistry& registry, bool repeat, std::string requiredOption,
                      std::string blockingOption, bool safe, bool marksDebugToolsUsed);
// A non-repeating mouse action without a blocking option.
void RegisterDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button, DebugAction::Callback callback,
                              std::string name, std::string requiredOption, DebugAction::Source from,
                              DebugActionRegistry& registry, bool safe, bool marksDebugToolsUsed);
// The same, safe, in sMouseActions.
void RegisterDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button, DebugAction::Callback callback,
                              std::string name, std::string requiredOption, DebugAction::Source from,
                              bool marksDebugToolsUsed);
// A safe, non-repeating mouse action in sMouseActions without option gates.
void RegisterSafeDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button, DebugAction::Callback callback,
                                  std::string name, DebugAction::Source from, bool marksDebugToolsUsed);
// Removes the action under (modifier, key) in sKeyActions; a missing binding is ignored. Removing
// another source's action is reported and done anyway.
void UnregisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Source from);

// The per-frame pass for one player; true when the frame's input was consumed.
bool HandleInput(InputHandler& input, float frameSeconds);
// Tries the modifiers in the order None, Shift, ControlAltShift, ControlAlt, ShiftAlt,
// ControlShift, Control, Alt and stops at the first that fires an action.
bool HandleDebugKeys(InputHandler& input, float frameSeconds, DebugActionRegistry& keyActions,
                     DebugActionRegistry& mouseActions, bool allowRepeat);
bool HandleDebugKeys(InputHandler& input, float frameSeconds, bool allowRepeat);
// One modifier's pass: keys first, then mouse buttons; true when an action fired.
bool HandleModifierKeys(DebugKeyModifier modifier, InputHandler& input, float frameSeconds,
                        DebugActionRegistry& keyActions, DebugActionRegistry& mouseActions, bool allowRepeat);
// Debug keys are enabled and FastForward is on or the tilde key is down.
bool IsFastForwardHeld(const InputHandler& input);
bool IsFastForwardReleased(const InputHandler& input);

// "None", "Control", ... "ControlAltShift"; "UNKNOWN" for any other value.
const char* GetModifierName(DebugKeyModifier modifier);

// Edits `textBox` from the keyboard. `cursor` is a byte index into its UTF-8 text, owned by the
// caller; it moves, and text is deleted, by whole characters. True when a key edited the text (a
// Control+Back counts even when nothing was left to delete); moving the cursor alone gives false.
bool HandleTextInput(InputHandler& input, float frameSeconds, GUIComponentTextBox& textBox, int32_t& cursor,
                     bool allowSpace);
}  // namespace Debug

}  // namespace vel
