#pragma once
// Triggers: the kinds of game event that scripts register handlers for, each through the Lua global
// of the trigger's name, and the record of one registered handler with its two run operations.
//
// A handler runs by calling the scripts' global "dispatch" with the handler function and a fresh
// argument table; the table is also stored as the global "global_triggerArgs", so that global holds
// the table of the most recent handler call. After a script crash no handler runs except those of
// OnKeyPressed, which are debug keys (ScriptDebugKeys.cpp). Everything here runs on the main thread.
#include "Code/Debug/DebugAction.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel
{

enum class Trigger : int32_t
{
    OnPreThingCreation = 0,
    OnAnyLoad = 1,
    OnProjectileCreation = 2,
    OnProjectileDeath = 3,
    OnHit = 4,
    OnDodge = 5,
    OnTakeoff = 6,
    OnTouchdown = 7,
    OnFall = 8,
    OnComeToRest = 9,
    OnAutoUseFailed = 10,
    OnActiveUseTarget = 11,
    OnActiveUseTargetLost = 12,
    OnUsed = 13,
    OnMouseOver = 14,
    OnMouseOff = 15,
    OnSpawn = 16,
    OnMusicMarker = 17,
    OnPlayerMoveStarted = 18,
    OnPlayerMoveStopped = 19,
    OnPlayerInput = 20,
    OnFinishedPath = 21,
    OnCollisionReaction = 22,
    OnObstacleCollision = 23,
    OnMovementReaction = 24,
    OnUnitCollision = 25,
    OnCollisionEnd = 26,
    OnWeaponEquipped = 27,
    OnWeaponUnequipped = 28,
    OnWeaponCharging = 29,
    OnWeaponChargeCanceled = 30,
    OnWeaponFired = 31,
    OnBlinkFinished = 32,
    OnRamWeaponComplete = 33,
    OnWeaponFailedToFire = 34,
    OnWeaponTriggerRelease = 35,
    OnWeaponClipEmpty = 36,
    OnPerfectChargeWindowEntered = 37,
    OnProjectileReflect = 38,
    OnProjectileBlock = 39,
    OnProjectileArm = 40,
    OnAllegianceFlip = 41,
    OnEffectApply = 42,
    OnEffectStackDecrease = 43,
    OnEffectCanceled = 44,
    OnEffectCleared = 45,
    OnEffectDelayedKnockbackForce = 46,
    OnPlayerDistance = 47,
    OnPlayerDistanceAny = 48,
    OnPlayerDistanceAll = 49,
    OnKeyPressed = 50,
    OnControlPressed = 51,
    OnControlReleased = 52,
    OnControlHotSwap = 53,
    OnPackageLoaded = 54,
    OnMenuOpened = 55,
    OnMenuClosed = 56,
    OnMenuCloseFinished = 57,
};

constexpr int32_t kTriggerCount = 58;

class Thing;

// One registered trigger handler, shared by its trigger list and any list of handlers to remove.
class Script : public std::enable_shared_from_this<Script>
{
public:
    // The trigger's global name; "" for any value outside the enumeration.
    static const char* GetTriggerName(Trigger trigger);
    // Frees the call log's text buffer.
    static void ReleaseStatics();
    // A fresh argument table, stored as the global "global_triggerArgs".
    static LuaTable CreateTriggerArgs();

    // Reads a registration table: entry 1 as the names text (split at spaces, empty pieces
    // skipped), the function met last at an integer key as the handler, the keys "safe" (a
    // boolean) and "NAME" (a string) in any case. An invalid table leaves everything empty.
    Script(Trigger trigger, const LuaTable& table, std::string file, int32_t line);

    // No names, or one equal to the text (case-sensitive).
    bool MatchesName(const char* name) const;
    bool MatchesName(HashGuid name) const;

    // Runs the handler through "dispatch" with the table, which must be valid; false after a
    // crash. The handler's own failure is reported by the protected call and not returned.
    bool Run(const LuaTable& triggerArgs);
    // The same with a triggering thing and a name, which add "triggeredById", "TriggeredByTable"
    // and "name" to the table; an invalid table is replaced by a fresh one. The id form answers
    // true unless the host has crashed; the text form also answers false when the call failed.
    bool RunForThing(Thing* thing, HashGuid name, LuaTable triggerArgs);
    bool RunForThing(Thing* thing, const char* name, LuaTable triggerArgs);
    // The verbose call line, written only while VerboseScriptLogging is on.
    void LogCall(const Thing* thing, const char* name, const LuaTable& triggerArgs) const;

    // Debug keys: only an OnKeyPressed handler with at least two names (a modifier and a key) has
    // one. Registering files a script action under that combination; its callback runs the handler
    // while the handler still exists.
    void RegisterDebugKey();
    void UnregisterDebugKey();
    void RunDebugKey();

    bool mSafe = false;
    int32_t mLine = 0;
    Trigger mTrigger = Trigger::OnPreThingCreation;
    LuaFunction mFunction;
    // The script file that was loading when the handler registered; empty when none.
    std::string mFile;
    std::string mNameText;
    std::string mName;
    std::vector<HashGuid> mNames;

private:
    bool HasDebugKey() const;

    // The registry took this handler's key: a key another handler holds already is not this one's
    // to remove.
    bool mDebugKeyFiled = false;
    // Calls "dispatch" with the handler and the table under the trigger's "Lua" zone; the protected
    // call's status.
    int CallDispatch(const LuaTable& triggerArgs) const;
};

// The modifier combination of a name ("None", "Control", ... "ShiftAlt"), ignoring case; an
// unknown name is reported and gives None.
DebugKeyModifier GetKeyModifierByName(HashGuid name);
// The key code of a key name ("Escape", "F1", "A", "OemPlus", ...), ignoring case; an unknown name
// is reported and gives -1, a code no key sends.
KeyCode GetKeyboardButtonByName(HashGuid name);

}  // namespace vel
