#pragma once
// One bound debug action and the modifier combination it is filed under. An action is plain data:
// copying it duplicates its texts and its callable. The registries that hold actions by (modifier,
// key or mouse button) and the dispatch that fires them are in Debug/Debug.h.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vel
{

// Bit 1 Control, bit 2 Shift, bit 4 Alt; an action fires only under exactly its combination.
enum class DebugKeyModifier : uint32_t
{
    None = 0,
    Control = 1,
    Shift = 2,
    ControlShift = 3,
    Alt = 4,
    ControlAlt = 5,
    ShiftAlt = 6,
    ControlAltShift = 7,
};

struct DebugAction
{
    enum class Source : uint8_t
    {
        Code = 0,
        Script = 1,
    };

    using Callback = std::function<void()>;
    using Condition = std::function<bool()>;

    DebugAction(Callback callback, std::string name, Source from, bool repeat, std::string requiredOption,
                std::string blockingOption, bool safe, bool marksDebugToolsUsed);
    // Unsafe, not repeating, marking debug tools as used, from code, no option names, no callable:
    // the caller assigns mCallback (and any flag) before registering.
    explicit DebugAction(std::string name);

    // 1: fires whenever debug keys are enabled; 0: only while UnsafeDebugKeysEnabled is on too.
    uint8_t mSafe = 0;
    // 1: a held key fires again at the key-repeat rate, in passes that allow repeating.
    uint8_t mRepeat = 0;
    // 1: firing marks the run as one in which debug tools were used.
    uint8_t mMarksDebugToolsUsed = 1;
    Source mFrom = Source::Code;
    // Empty, or a Bool option that must be on for the action to fire.
    std::string mRequiredOption;
    // Empty, or a Bool option that keeps the action from firing while it is on.
    std::string mBlockingOption;
    // Shown in messages and the debug-key list; the key of the scripts' usage table.
    std::string mName;
    // May be empty: firing then runs nothing but the firing steps.
    Callback mCallback;
    // Empty, or what must hold for a keyboard action to fire at all. An action with nothing to act on
    // (the overlay's scroll keys while no display is open) then leaves its key to the game: it is
    // neither announced nor counted as a debug tool used, and the frame's input is not consumed.
    Condition mAvailable;
};

// A key code or mouse-button code to its action.
using DebugActionMap = std::unordered_map<int32_t, DebugAction>;
// A modifier combination to its actions. An inner map, once created, stays (possibly empty) until
// shut-down.
using DebugActionRegistry = std::unordered_map<DebugKeyModifier, DebugActionMap>;

}  // namespace vel
