/*
 * Decides once per input pass which debug action, if any, a key or mouse button fires, and drives
 * fast-forward and frame stepping. Registration files each action under a modifier and a key or
 * button; HandleInput then offers the input to the overlay, the live editor and the registered
 * actions in turn, and the first to take it ends the pass. Only an input that none of them took
 * reaches the time scale and the frame step. Within the actions, HandleModifierKeys picks the map
 * for the modifiers held, RunKeyActions and RunMouseActions apply the gates, and FireAction does
 * the logging, recording and calling.
 */
#include "Code/Debug/DebugKeys.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionLookup.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <utility>

namespace vel
{

float Debug::sKeyRepeatTimer = 0.0f;
bool Debug::sForceNormalTimeScale = true;
int32_t Debug::sStepFrameHoldCount = 0;
bool Debug::sCopyDebugTextRequested = false;

namespace
{
// Must list each modifier value that actions are registered under: HandleDebugKeys walks this
// array and not the registry, so bindings under an unlisted value would never be looked at.
constexpr DebugKeyModifier kModifierOrder[] = {
    DebugKeyModifier::None,       DebugKeyModifier::Shift,    DebugKeyModifier::ControlAltShift,
    DebugKeyModifier::ControlAlt, DebugKeyModifier::ShiftAlt, DebugKeyModifier::ControlShift,
    DebugKeyModifier::Control,    DebugKeyModifier::Alt,
};

constexpr const char* kUsedActionsTable = "DebugActionsUsed";

bool HasBit(DebugKeyModifier modifier, DebugKeyModifier bit)
{
    // One shared bit is enough for true, so `bit` should be a single modifier; a combined value
    // would match on either half.
    return (static_cast<uint32_t>(modifier) & static_cast<uint32_t>(bit)) != 0;
}

// A Bool option that is on; a name that is not an option, or not a Bool, counts as off.
bool IsBoolOptionOn(const std::string& name)
{
    const Value value = ReflectionHelper::GetValue(ConfigOptions::GetPropertyInfo(name.c_str()));
    return value.GetType() == TypeId::Bool && value.ToBool();
}

// The required option is on (or none is named) and the blocking option is off (or none).
bool OptionsAllow(const DebugAction& action)
{
    // A misspelt name counts as off, with opposite effects: as a required option it keeps the
    // action from ever firing, as a blocking option it never blocks.
    if (!action.mRequiredOption.empty() && !IsBoolOptionOn(action.mRequiredOption))
        return false;
    return action.mBlockingOption.empty() || !IsBoolOptionOn(action.mBlockingOption);
}

bool WorldHasRun()
{
    const World* world = World::Instance();
    return world != nullptr && world->mFrameCount > 0;
}

void RecordUsedAction(const std::string& entryName)
{
    LuaInterface& lua = ScriptManager::LuaInterface;
    // Before the world's first frame, or without a valid script state, the use goes unrecorded,
    // but the action itself still fires.
    if (!lua.IsValid() || !WorldHasRun())
        return;
    LuaTable used;
    // The table is created on first use and shared afterwards; firing an action again just sets
    // the same entry to true.
    if (!lua.GetGlobals().TryGetTable(kUsedActionsTable, used))
        used = lua.CreateGlobalTable(kUsedActionsTable);
    used.SetBool(entryName.c_str(), true);
}

// `action` is a copy: the callback may change the registry that held it.
void FireAction(const DebugAction& action, bool fromKeyboard)
{
    DebugPrintf(kDebugPrintCategoryDefault, "Activated Debug Action: %s", action.mName.c_str());
    std::string entryName = action.mName;
    // Keyboard entries lose their dots, so an action named "Camera.Reset" is recorded as
    // "CameraReset"; a mouse action keeps its name unchanged.
    if (fromKeyboard)
        entryName.erase(std::remove(entryName.begin(), entryName.end(), '.'), entryName.end());
    RecordUsedAction(entryName);
    // An action can be built from a name alone. Firing one without a callback still logs it,
    // records it and consumes the input.
    if (action.mCallback)
        action.mCallback();
    if (action.mMarksDebugToolsUsed != 0)
        MarkDebugToolsUsed();
}

// Compares all three keys, including those that must be up. With Control and Shift held,
// ControlShift matches but neither Control nor Shift does, so the same key can carry a different
// action under each combination.
bool ModifiersMatch(DebugKeyModifier modifier, const InputHandler& input)
{
    return input.IsCtrlDown() == HasBit(modifier, DebugKeyModifier::Control) &&
           input.IsShiftDown() == HasBit(modifier, DebugKeyModifier::Shift) &&
           input.IsAltDown() == HasBit(modifier, DebugKeyModifier::Alt);
}

bool ShouldKeyFire(KeyCode key, const DebugAction& action, const InputHandler& input, float frameSeconds,
                   bool allowRepeat)
{
    // Repeating needs the consent of both the caller's pass and the action; either one alone
    // leaves the key acting on its press only.
    return Debug::KeyActsWithRepeat(key, input, frameSeconds, allowRepeat && action.mRepeat != 0);
}

bool RunKeyActions(const DebugActionMap& actions, const InputHandler& input, float frameSeconds, bool allowRepeat)
{
    for (const auto& [key, action] : actions)
    {
        // Script actions wait for the world's first frame and give way while the debug GUI
        // captures input; actions from code are not held back by either.
        if (action.mFrom == DebugAction::Source::Script && (!WorldHasRun() || DebugGuiCapturesInput()))
            continue;
        if (action.mSafe == 0 && !ConfigOptions::UnsafeDebugKeysEnabled)
            continue;
        if (!OptionsAllow(action))
            continue;
        if (action.mAvailable && !action.mAvailable())
            continue;
        // Tested last because it can restart or run down the shared repeat timer: an action
        // stopped by a gate above must not touch it.
        if (!ShouldKeyFire(key, action, input, frameSeconds, allowRepeat))
            continue;
        // The callback may erase this entry or add others, which could invalidate the loop's
        // iterator. Hence the copy, and the return straight after without another look at the map.
        FireAction(DebugAction(action), true);
        return true;
    }
    return false;
}

bool RunMouseActions(const DebugActionMap& actions, const InputHandler& input)
{
    for (const auto& [button, action] : actions)
    {
        // Buttons act on their press only and have no repeat. mAvailable and the world's frame
        // count are not consulted here, unlike for keys.
        if (!input.IsMouseButtonPressed(button))
            continue;
        if (action.mSafe == 0 && !ConfigOptions::UnsafeDebugKeysEnabled)
            continue;
        if (action.mFrom == DebugAction::Source::Script && DebugGuiCapturesInput())
            continue;
        if (!OptionsAllow(action))
            continue;
        FireAction(DebugAction(action), false);
        return true;
    }
    return false;
}

void UpdateTimeScale(const InputHandler& input)
{
    App* app = App::Instance();
    // Held is tested before released, so while the FastForward option is on, letting go of the
    // tilde key does not end fast-forward.
    if (Debug::IsFastForwardHeld(input))
    {
        app->mTimeScale = ConfigOptions::FastForwardSpeed;
    }
    else if (Debug::IsFastForwardReleased(input))
    {
        app->mTimeScale = 1.0f;
        // From here on each pass that gets this far forces the scale to 1.0. Code that wants a
        // time scale of its own to last must clear this flag, or the next pass overwrites it.
        Debug::sForceNormalTimeScale = true;
    }
    else if (Debug::sForceNormalTimeScale)
    {
        app->mTimeScale = 1.0f;
    }
}

void UpdateFrameStep(const InputHandler& input)
{
    // Counts every pass that gets here, whether or not the key is down. With an interval of 10,
    // counts 1 to 10 give no step and count 11 is the first that can. An interval of zero or less
    // turns this stepping off, though the count still rises.
    ++Debug::sStepFrameHoldCount;
    const int32_t interval = ConfigOptions::StepFrameRepeatInterval;
    if (interval <= 0 || !input.IsKeyDown(KeyboardButtonId::OemCloseBrackets) || Debug::sStepFrameHoldCount <= interval)
        return;
    if (World* world = World::Instance())
        world->StepOneFrame();
}
}  // namespace

// mAvailable is not a parameter: a caller that wants that gate assigns it on the finished action
// before registering it.
DebugAction::DebugAction(Callback callback, std::string name, Source from, bool repeat, std::string requiredOption,
                         std::string blockingOption, bool safe, bool marksDebugToolsUsed)
    : mSafe(safe ? 1 : 0),
      mRepeat(repeat ? 1 : 0),
      mMarksDebugToolsUsed(marksDebugToolsUsed ? 1 : 0),
      mFrom(from),
      mRequiredOption(std::move(requiredOption)),
      mBlockingOption(std::move(blockingOption)),
      mName(std::move(name)),
      mCallback(std::move(callback))
{
}

DebugAction::DebugAction(std::string name) : mName(std::move(name))
{
}

bool Debug::KeyActsWithRepeat(KeyCode key, const InputHandler& input, float frameSeconds, bool repeat)
{
    if (input.IsKeyPressed(key))
    {
        // A press acts at once and restarts the one shared timer, so pressing a second key also
        // puts off the next repeat of a key already held.
        sKeyRepeatTimer = ConfigOptions::TextInputRepeatDelay;
        return true;
    }
    if (!repeat || !input.IsKeyDown(key))
        return false;
    sKeyRepeatTimer -= frameSeconds;
    // The timer must drop below zero, not just reach it. With a delay of 0.5 and frames of 0.25
    // seconds, the held passes after the press leave 0.25, then 0.0, then -0.25, and the third one
    // acts.
    if (sKeyRepeatTimer >= 0.0f)
        return false;
    // Assigned, not added: any overshoot is dropped, so a long frame yields one repeat and not a
    // burst of them.
    sKeyRepeatTimer = ConfigOptions::TextInputRepeatInterval;
    return true;
}

void Debug::RegisterDebugAction(DebugKeyModifier modifier, KeyCode key, DebugAction action,
                                DebugActionRegistry& registry)
{
    // Indexing creates the modifier's map when this is its first binding.
    DebugActionMap& actions = registry[modifier];
    if (action.mFrom != DebugAction::Source::Code && (key == KeyboardButtonId::KeyW || key == KeyboardButtonId::KeyA ||
                                                      key == KeyboardButtonId::KeyS || key == KeyboardButtonId::KeyD))
    {
        VEL_LOG(kLogError, "Please don't bind a debug key to WASD, it's too easy to hit by accident!");
        VEL_REPORT("action.mFrom == DebugAction::Source::Code || ( key != KeyboardButtonId::KeyW && "
                   "key != KeyboardButtonId::KeyA && key != KeyboardButtonId::KeyS && key != "
                   "KeyboardButtonId::KeyD )",
                   nullptr, "Please don't bind a debug key to WASD, it's too easy to hit by accident!");
    }
    if (actions.find(key) != actions.end())
    {
        VEL_REPORT("itM->second.find( key ) == itM->second.end()", nullptr, "Debug Key Already Registered: %s",
                   action.mName.c_str());
        // The new action is dropped. To replace a binding, remove the old one with
        // UnregisterDebugKey first.
        return;
    }
    actions.emplace(key, std::move(action));
}

void Debug::RegisterDebugMouseAction(DebugKeyModifier modifier, MouseButtonCode button, DebugAction action,
                                     DebugActionRegistry& registry)
{
    DebugActionMap& actions = registry[modifier];
    if (actions.find(button) != actions.end())
    {
        VEL_REPORT("itM->second.find( mouseButton ) == itM->second.end()", nullptr,
                   "Debug Mouse Button Already Registered: %s", action.mName.c_str());
        return;
    }
    actions.emplace(button, std::move(action));
}

void Debug::RegisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Callback callback, std::string name,
                             DebugAction::Source from, std::string requiredOption, std::string blockingOption,
                             bool marksDebugToolsUsed)
{
    // The bare false is `repeat` and the bare true is `safe`, so actions filed through this
    // overload fire even while UnsafeDebugKeysEnabled is off.
    RegisterDebugKey(modifier, key, std::move(callback), std::move(name), from, sKeyActions, false,
                     std::move(requiredOption), std::move(blockingOption), true, marksDebugToolsUsed);
}

void Debug::RegisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Callback callback, std::string name,
                             DebugAction::Source from, DebugActionRegistry& registry, bool repeat,
                             std::string requiredOption, std::string blockingOption, bool safe,
                             bool marksDebugToolsUsed)
{
    RegisterDebugAction(modifier, key,
                        DebugAction(std::move(callback), std::move(name), from, repeat, std::move(requiredOption),
                                    std::move(blockingOption), safe, marksDebugToolsUsed),
                        registry);
}

void Debug::RegisterDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button, DebugAction::Callback callback,
                                     std::string name, std::string requiredOption, DebugAction::Source from,
                                     DebugActionRegistry& registry, bool safe, bool marksDebugToolsUsed)
{
    // The bare false is `repeat`, and the empty string is the blocking option, which OptionsAllow
    // takes as none.
    RegisterDebugMouseAction(modifier, button,
                             DebugAction(std::move(callback), std::move(name), from, false, std::move(requiredOption),
                                         std::string(), safe, marksDebugToolsUsed),
                             registry);
}

void Debug::RegisterDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button, DebugAction::Callback callback,
                                     std::string name, std::string requiredOption, DebugAction::Source from,
                                     bool marksDebugToolsUsed)
{
    RegisterDebugMouseButton(modifier, button, std::move(callback), std::move(name), std::move(requiredOption), from,
                             sMouseActions, true, marksDebugToolsUsed);
}

void Debug::RegisterSafeDebugMouseButton(DebugKeyModifier modifier, MouseButtonCode button,
                                         DebugAction::Callback callback, std::string name, DebugAction::Source from,
                                         bool marksDebugToolsUsed)
{
    RegisterDebugMouseButton(modifier, button, std::move(callback), std::move(name), std::string(), from, sMouseActions,
                             true, marksDebugToolsUsed);
}

void Debug::UnregisterDebugKey(DebugKeyModifier modifier, KeyCode key, DebugAction::Source from)
{
    auto itM = sKeyActions.find(modifier);
    if (itM == sKeyActions.end())
        return;
    auto itK = itM->second.find(key);
    if (itK == itM->second.end())
        return;
    VEL_CHECK(itK->second.mFrom == from, "itK->second.mFrom == from", nullptr,
              "WARNING Un-registering debug key from different source");
    // Runs whatever the check above found. The modifier's map stays in the registry even when this
    // empties it, and the key is free to be bound again.
    itM->second.erase(itK);
}

bool Debug::HandleInput(InputHandler& input, float frameSeconds)
{
    if (!ConfigOptions::DebugKeysEnabled || input.mControllerIndex != InputHandler::MousePlayerIndex)
        return false;
    // Cleared ahead of all the handlers, so a request made during this pass stays up until the
    // next pass that gets here.
    sCopyDebugTextRequested = false;
    if (DebugOverlayHandleInput(input, frameSeconds))
        return true;
    if (ConfigOptions::EditingMode && LiveEditor::HandleInput(input, frameSeconds))
    {
        // Debug tools count as used only when the live editor took the input, not merely because
        // editing mode is on.
        MarkDebugToolsUsed();
        return true;
    }
    // The false is `allowRepeat`: in this pass even an action registered as repeating fires on its
    // press only.
    if (HandleDebugKeys(input, frameSeconds, false))
        return true;
    // A pass whose input was taken above returns before this, leaving the time scale and the step
    // count as they were.
    UpdateTimeScale(input);
    UpdateFrameStep(input);
    // Nothing fired, but input captured by the debug GUI still counts as consumed.
    return DebugGuiCapturesInput();
}

bool Debug::HandleDebugKeys(InputHandler& input, float frameSeconds, DebugActionRegistry& keyActions,
                            DebugActionRegistry& mouseActions, bool allowRepeat)
{
    for (DebugKeyModifier modifier : kModifierOrder)
    {
        if (HandleModifierKeys(modifier, input, frameSeconds, keyActions, mouseActions, allowRepeat))
            return true;
    }
    return false;
}

bool Debug::HandleDebugKeys(InputHandler& input, float frameSeconds, bool allowRepeat)
{
    return HandleDebugKeys(input, frameSeconds, sKeyActions, sMouseActions, allowRepeat);
}

bool Debug::HandleModifierKeys(DebugKeyModifier modifier, InputHandler& input, float frameSeconds,
                               DebugActionRegistry& keyActions, DebugActionRegistry& mouseActions, bool allowRepeat)
{
    if (!ModifiersMatch(modifier, input))
        return false;
    auto keys = keyActions.find(modifier);
    // Keys are held back only while the GUI wants text, buttons while it wants any input. Lookups
    // use find, so asking for a modifier without bindings adds no empty map.
    if (keys != keyActions.end() && !DebugGuiWantsTextInput() &&
        RunKeyActions(keys->second, input, frameSeconds, allowRepeat))
        return true;
    auto buttons = mouseActions.find(modifier);
    return buttons != mouseActions.end() && !DebugGuiWantsInput() && RunMouseActions(buttons->second, input);
}

bool Debug::IsFastForwardHeld(const InputHandler& input)
{
    return ConfigOptions::DebugKeysEnabled &&
           (ConfigOptions::FastForward || input.IsKeyDown(KeyboardButtonId::OemTilde));
}

bool Debug::IsFastForwardReleased(const InputHandler& input)
{
    return input.IsKeyReleased(KeyboardButtonId::OemTilde);
}

const char* Debug::GetModifierName(DebugKeyModifier modifier)
{
    switch (modifier)
    {
    case DebugKeyModifier::None:
        return "None";
    case DebugKeyModifier::Control:
        return "Control";
    case DebugKeyModifier::Shift:
        return "Shift";
    case DebugKeyModifier::ControlShift:
        return "ControlShift";
    case DebugKeyModifier::Alt:
        return "Alt";
    case DebugKeyModifier::ControlAlt:
        return "ControlAlt";
    case DebugKeyModifier::ShiftAlt:
        return "ShiftAlt";
    case DebugKeyModifier::ControlAltShift:
        return "ControlAltShift";
    }
    // Reached by a value outside the cases above. Without a default label, a compiler can warn
    // when a new enumerator has no case.
    return "UNKNOWN";
}

}  // namespace vel
