#include "Code/Script/Script.h"

namespace vel
{

namespace
{

// Indexed by Trigger.
constexpr const char* kTriggerNames[] = {
    "OnPreThingCreation",
    "OnAnyLoad",
    "OnProjectileCreation",
    "OnProjectileDeath",
    "OnHit",
    "OnDodge",
    "OnTakeoff",
    "OnTouchdown",
    "OnFall",
    "OnComeToRest",
    "OnAutoUseFailed",
    "OnActiveUseTarget",
    "OnActiveUseTargetLost",
    "OnUsed",
    "OnMouseOver",
    "OnMouseOff",
    "OnSpawn",
    "OnMusicMarker",
    "OnPlayerMoveStarted",
    "OnPlayerMoveStopped",
    "OnPlayerInput",
    "OnFinishedPath",
    "OnCollisionReaction",
    "OnObstacleCollision",
    "OnMovementReaction",
    "OnUnitCollision",
    "OnCollisionEnd",
    "OnWeaponEquipped",
    "OnWeaponUnequipped",
    "OnWeaponCharging",
    "OnWeaponChargeCanceled",
    "OnWeaponFired",
    "OnBlinkFinished",
    "OnRamWeaponComplete",
    "OnWeaponFailedToFire",
    "OnWeaponTriggerRelease",
    "OnWeaponClipEmpty",
    "OnPerfectChargeWindowEntered",
    "OnProjectileReflect",
    "OnProjectileBlock",
    "OnProjectileArm",
    "OnAllegianceFlip",
    "OnEffectApply",
    "OnEffectStackDecrease",
    "OnEffectCanceled",
    "OnEffectCleared",
    "OnEffectDelayedKnockbackForce",
    "OnPlayerDistance",
    "OnPlayerDistanceAny",
    "OnPlayerDistanceAll",
    "OnKeyPressed",
    "OnControlPressed",
    "OnControlReleased",
    "OnControlHotSwap",
    "OnPackageLoaded",
    "OnMenuOpened",
    "OnMenuClosed",
    "OnMenuCloseFinished",
};

static_assert(sizeof(kTriggerNames) / sizeof(kTriggerNames[0]) == kTriggerCount);

}  // namespace

const char* Script::GetTriggerName(Trigger trigger)
{
    const int32_t index = static_cast<int32_t>(trigger);
    return index >= 0 && index < kTriggerCount ? kTriggerNames[index] : "";
}

}  // namespace vel
