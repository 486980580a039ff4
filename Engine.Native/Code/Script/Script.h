#pragma once
// Triggers: the kinds of game event that scripts register handlers for, each through the Lua global
// of the trigger's name. The handler records and their runs are not built yet; the script host
// registers the globals, and their registration is a stand-in (ScriptManagerLeastForm.cpp).
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaFunction.h"

#include <cstdint>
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

// One registered trigger handler, shared by its trigger list and any list of handlers to remove.
class Script
{
public:
    // The trigger's global name; "" for any value outside the enumeration.
    static const char* GetTriggerName(Trigger trigger);

    bool mSafe = false;
    int32_t mLine = 0;
    Trigger mTrigger = Trigger::OnPreThingCreation;
    LuaFunction mFunction;
    // The script file that was loading when the handler registered; empty when none.
    std::string mFile;
    std::string mNameText;
    std::string mName;
    std::vector<HashGuid> mNames;
};

}  // namespace vel
