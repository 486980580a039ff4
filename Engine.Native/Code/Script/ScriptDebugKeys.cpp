// Debug keys defined by scripts: an OnKeyPressed handler names a modifier and a key, and its
// registration files a script action under that combination in the debug-key registry.
#include "Code/Script/Script.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"

#include <strings.h>

#include <string>

namespace vel
{

namespace
{

// Ties a script's spelling to a modifier value; GetKeyModifierByName scans the rows in order and
// takes the first match.
struct ModifierNameRow
{
    const char* mName;
    DebugKeyModifier mModifier;
};

// A combination is one name with a fixed order of parts: "ControlShift" is known, "ShiftControl"
// matches no row.
constexpr ModifierNameRow kModifierNameRows[] = {
    {"None", DebugKeyModifier::None},
    {"Control", DebugKeyModifier::Control},
    {"Shift", DebugKeyModifier::Shift},
    {"Alt", DebugKeyModifier::Alt},
    {"ControlShift", DebugKeyModifier::ControlShift},
    {"ControlAlt", DebugKeyModifier::ControlAlt},
    {"ControlAltShift", DebugKeyModifier::ControlAltShift},
    {"ShiftAlt", DebugKeyModifier::ShiftAlt},
};

// The same pairing for keys, scanned by GetKeyboardButtonByName.
struct KeyNameRow
{
    const char* mName;
    KeyCode mKey;
};

// The keys a script may bind, by the names scripts use; the codes are the keyboard's own.
constexpr KeyNameRow kScriptKeyNameRows[] = {
    {"Escape", KeyboardButtonId::Escape},
    {"F1", KeyboardButtonId::F1},
    {"F2", KeyboardButtonId::F2},
    {"F3", KeyboardButtonId::F3},
    {"F4", KeyboardButtonId::F4},
    {"F5", KeyboardButtonId::F5},
    {"F6", KeyboardButtonId::F6},
    {"F7", KeyboardButtonId::F7},
    {"F8", KeyboardButtonId::F8},
    {"F9", KeyboardButtonId::F9},
    {"F10", KeyboardButtonId::F10},
    {"F11", KeyboardButtonId::F11},
    {"F12", KeyboardButtonId::F12},
    {"F13", KeyboardButtonId::F13},
    {"F14", KeyboardButtonId::F14},
    {"F15", KeyboardButtonId::F15},
    {"F16", KeyboardButtonId::F16},
    {"F17", KeyboardButtonId::F17},
    {"F18", KeyboardButtonId::F18},
    {"F19", KeyboardButtonId::F19},
    {"Space", KeyboardButtonId::Space},
    {"OemPipe", KeyboardButtonId::OemPipe},
    {"OemComma", KeyboardButtonId::OemComma},
    {"OemMinus", KeyboardButtonId::OemMinus},
    {"OemPeriod", KeyboardButtonId::OemPeriod},
    {"D0", KeyboardButtonId::D0},
    {"D1", KeyboardButtonId::D1},
    {"D2", KeyboardButtonId::D2},
    {"D3", KeyboardButtonId::D3},
    {"D4", KeyboardButtonId::D4},
    {"D5", KeyboardButtonId::D5},
    {"D6", KeyboardButtonId::D6},
    {"D7", KeyboardButtonId::D7},
    {"D8", KeyboardButtonId::D8},
    {"D9", KeyboardButtonId::D9},
    {"OemPlus", KeyboardButtonId::OemPlus},
    {"A", KeyboardButtonId::KeyA},
    {"B", KeyboardButtonId::KeyB},
    {"C", KeyboardButtonId::KeyC},
    {"D", KeyboardButtonId::KeyD},
    {"E", KeyboardButtonId::KeyE},
    {"F", KeyboardButtonId::KeyF},
    {"G", KeyboardButtonId::KeyG},
    {"H", KeyboardButtonId::KeyH},
    {"I", KeyboardButtonId::KeyI},
    {"J", KeyboardButtonId::KeyJ},
    {"K", KeyboardButtonId::KeyK},
    {"L", KeyboardButtonId::KeyL},
    {"M", KeyboardButtonId::KeyM},
    {"N", KeyboardButtonId::KeyN},
    {"O", KeyboardButtonId::KeyO},
    {"P", KeyboardButtonId::KeyP},
    {"Q", KeyboardButtonId::KeyQ},
    {"R", KeyboardButtonId::KeyR},
    {"S", KeyboardButtonId::KeyS},
    {"T", KeyboardButtonId::KeyT},
    {"U", KeyboardButtonId::KeyU},
    {"V", KeyboardButtonId::KeyV},
    {"W", KeyboardButtonId::KeyW},
    {"X", KeyboardButtonId::KeyX},
    {"Y", KeyboardButtonId::KeyY},
    {"Z", KeyboardButtonId::KeyZ},
    {"Left", KeyboardButtonId::Left},
    {"Right", KeyboardButtonId::Right},
    {"Up", KeyboardButtonId::Up},
    {"Down", KeyboardButtonId::Down},
    {"Insert", KeyboardButtonId::Insert},
    {"Home", KeyboardButtonId::Home},
    {"Delete", KeyboardButtonId::Delete},
    {"End", KeyboardButtonId::End},
    {"PageUp", KeyboardButtonId::PageUp},
    {"PageDown", KeyboardButtonId::PageDown},
    {"NumLock", KeyboardButtonId::NumLock},
    {"Divide", KeyboardButtonId::Divide},
    {"Multiply", KeyboardButtonId::Multiply},
    {"Subtract", KeyboardButtonId::Subtract},
    {"Add", KeyboardButtonId::Add},
    {"NumPad0", KeyboardButtonId::NumPad0},
    {"NumPad1", KeyboardButtonId::NumPad1},
    {"NumPad2", KeyboardButtonId::NumPad2},
    {"NumPad3", KeyboardButtonId::NumPad3},
    {"NumPad4", KeyboardButtonId::NumPad4},
    {"NumPad5", KeyboardButtonId::NumPad5},
    {"NumPad6", KeyboardButtonId::NumPad6},
    {"NumPad7", KeyboardButtonId::NumPad7},
    {"NumPad8", KeyboardButtonId::NumPad8},
    {"NumPad9", KeyboardButtonId::NumPad9},
    {"Back", KeyboardButtonId::Back},
    {"Tab", KeyboardButtonId::Tab},
    {"Enter", KeyboardButtonId::Enter},
    {"CapsLock", KeyboardButtonId::CapsLock},
    {"LeftShift", KeyboardButtonId::LeftShift},
    {"LeftControl", KeyboardButtonId::LeftControl},
    {"LeftWindows", KeyboardButtonId::LeftWindows},
    {"LeftAlt", KeyboardButtonId::LeftAlt},
    {"RightAlt", KeyboardButtonId::RightAlt},
    {"RightWindows", KeyboardButtonId::RightWindows},
    {"RightControl", KeyboardButtonId::RightControl},
    {"RightShift", KeyboardButtonId::RightShift},
    {"OemOpenBrackets", KeyboardButtonId::OemOpenBrackets},
    {"OemCloseBrackets", KeyboardButtonId::OemCloseBrackets},
    {"OemQuestion", KeyboardButtonId::OemQuestion},
    {"OemQuotes", KeyboardButtonId::OemQuotes},
    {"OemTilde", KeyboardButtonId::OemTilde},
    {"OemSemicolon", KeyboardButtonId::OemSemicolon},
};

// Catches a row lost or added by accident; a deliberate change to the table has to change this
// number too.
static_assert(sizeof(kScriptKeyNameRows) / sizeof(kScriptKeyNameRows[0]) == 105);

// The answer for a name in no row, for example "1", since the digit keys of the main block are
// spelled "D0" to "D9".
constexpr KeyCode kUnknownScriptKey = -1;

}  // namespace

// Compares without regard to case, so "control" finds Control. An unknown name reports a failure
// and then yields None, the same value as the name "None", so the result alone does not tell the
// two apart.
DebugKeyModifier GetKeyModifierByName(HashGuid name)
{
    for (const ModifierNameRow& row : kModifierNameRows)
    {
        if (strcasecmp(row.mName, name.c_str()) == 0)
            return row.mModifier;
    }
    VEL_ASSERT_FAIL_MSG("Couldn't Key Modifier For %s", name.c_str());
    return DebugKeyModifier::None;
}

// Ignores case as the modifier lookup does, so "pageup" finds PageUp. Here a miss has a result of
// its own, kUnknownScriptKey.
KeyCode GetKeyboardButtonByName(HashGuid name)
{
    for (const KeyNameRow& row : kScriptKeyNameRows)
    {
        if (strcasecmp(row.mName, name.c_str()) == 0)
            return row.mKey;
    }
    VEL_ASSERT_FAIL_MSG("Couldn't gainput Key For %s", name.c_str());
    return kUnknownScriptKey;
}

// Guards the reads of mNames[0], the modifier, and mNames[1], the key, in the methods below. Names
// after the second are allowed and play no part in the binding.
bool Script::HasDebugKey() const
{
    return mTrigger == Trigger::OnKeyPressed && mNames.size() >= 2;
}

// Resolves the two names, notes whether the combination was still free, then files the callback.
// Does nothing for a handler that is not a debug key, so it can be called on one with another
// trigger.
void Script::RegisterDebugKey()
{
    if (!HasDebugKey())
        return;
    const DebugKeyModifier modifier = GetKeyModifierByName(mNames[0]);
    const KeyCode key = GetKeyboardButtonByName(mNames[1]);
    // The registry may outlive the handler (a shut-down empties the lists without unregistering):
    // the key then runs nothing.
    const std::weak_ptr<Script> handler = weak_from_this();
    // Locking yields a shared owner for the length of the call, so the script cannot be destroyed
    // while it runs. Capturing a shared pointer instead would let the registry keep the handler
    // alive.
    DebugAction::Callback callback = [handler]() {
        if (const std::shared_ptr<Script> script = handler.lock())
            script->RunDebugKey();
    };
    // The message shows the modifier and key because there is no name to identify the handler by;
    // mName is also the name given to the registered action.
    VEL_CHECK(!mName.empty(), "mName != nullptr", nullptr, "Debug key missing a name: %s %s", mNames[0].c_str(),
              mNames[1].c_str());
    // Must be looked up before registering, since afterwards this handler's own entry could be
    // taken for an earlier one. It uses find because indexing the map would insert an empty entry
    // for the modifier.
    const auto actions = Debug::sKeyActions.find(modifier);
    // True only if nothing was filed under this modifier and key. If one handler binds Control and
    // K first, it gets true; a second handler for the same pair gets false, and its
    // UnregisterDebugKey then leaves the combination alone.
    mDebugKeyFiled = actions == Debug::sKeyActions.end() || actions->second.find(key) == actions->second.end();
    // Both branches pass the same callback, name and Script source; a handler with mSafe set goes
    // through RegisterDebugKey, the others build the DebugAction here and name the target map
    // themselves.
    if (mSafe)
    {
        Debug::RegisterDebugKey(modifier, key, std::move(callback), mName, DebugAction::Source::Script, std::string(),
                                std::string(), true);
        return;
    }
    Debug::RegisterDebugAction(modifier, key,
                               DebugAction(std::move(callback), mName, DebugAction::Source::Script, false,
                                           std::string(), std::string(), false, true),
                               Debug::sKeyActions);
}

// Acts only for the handler that found the combination free. The names are resolved again instead
// of being remembered, so mNames and mTrigger must be unchanged since registration, or another
// combination, or none, is addressed.
void Script::UnregisterDebugKey()
{
    if (!HasDebugKey() || !mDebugKeyFiled)
        return;
    // Cleared so that a second call returns early and cannot remove an entry filed later by
    // another handler.
    mDebugKeyFiled = false;
    Debug::UnregisterDebugKey(GetKeyModifierByName(mNames[0]), GetKeyboardButtonByName(mNames[1]),
                              DebugAction::Source::Script);
}

// Reached from the registered callback. A key press concerns no particular thing, so the script
// runs with a null thing, a null text and a newly made table; the cast gives the null the type
// const char*, which a bare nullptr lacks.
void Script::RunDebugKey()
{
    RunForThing(nullptr, static_cast<const char*>(nullptr), LuaTable());
}

}  // namespace vel
