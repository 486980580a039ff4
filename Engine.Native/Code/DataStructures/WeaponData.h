/*
 * Declares the weapon record around a single field list that is expanded more than once: here into
 * the members of Def, and in WeaponData.cpp into the table that drives reading and lookup by name.
 * A record starts from the defaults in that list, may take over a parent's values, then has its
 * keys read over them and its frame counts converted. After that, code works on copies and changes
 * them through the lookup or directly in mDef. Copies share nothing, because the effects are held
 * by value. The enumeration's numbers, its text array and the field list have to be changed
 * together.
 */
#pragma once
// WeaponData: the definition of one kind of weapon: what weapon object it makes (gun, blink or
// ram), which control drives it and which weapons gain or lose control as it charges, fires or is
// released, its graphics, effects and sounds, cooldown, clip and reload, the projectiles it fires
// and their spread, its charge, the movement it gives its owner, lock-on and aim-line settings,
// the blink and ram settings, and the effects it applies.
//
// Records come from the "*.sjson" files of the weapon folder ("Weapons.sjson" first), each holding
// an array of records under "Weapons"; a record may start as a copy of an earlier one
// ("InheritFrom") and then overrides only the keys it gives. An effect key replaces the whole
// effect list, each effect starting with Trigger Fire. After a record's keys a frame count of 0 or
// more replaces its seconds value (ChargeTimeFrames, DisableOwnerForDurationFrames; 60 frames a
// second). The registry owns the records it reads (GameDataManager::sWeaponDataMap); every weapon
// works on a private copy (CopyFrom), changed field by field through the lookup by name. Angles
// are given in degrees and held in radians; the scatter values stay in degrees.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace vel
{

// Declared without its contents because this header only returns a reference to a table. Code that
// looks inside the table, as the functions in WeaponData.cpp do through its helpers, needs the
// full type from FieldTable.h; code that merely passes the reference on does not. Keeping it this
// way spares the files that include this header from depending on the table's layout.
struct FieldTable;
// The read functions below take the context by constant reference, so its name is enough here. The
// context always travels with an int32_t location: the context says which parsed data is being
// read, and the location says which value in it. A location therefore means nothing by itself and
// must be used with the context it came from.
struct VBF_ReadContext;

// The weapon object a record makes.
enum class WeaponType : uint8_t
{
    // The value 0 matters in three places. It is the default in the Type row of the field list, so
    // a record that gives no "Type" and inherits none makes a gun. It is also the result for a
    // text that names no type. And it is the position of "GUN" in the name array of
    // WeaponData.cpp, which is how the parser arrives at it. Putting another type at 0 would
    // change what misspelt texts turn into. The enumeration is stored in one byte, in line with
    // the Enum8 kind of its row, so a wider underlying type would need a different kind there.
    GUN = 0,
    // Reached from data by position: the text "blink" matches the second name whatever its letter
    // case, the parser gets 1, and the cast gives this enumerator. The fields whose names begin
    // with Blink are members of every weapon record whatever its type, so reading or setting them
    // on a gun record is accepted and stored without a complaint. Changing the type of a record
    // later resets none of them.
    BLINK = 1,
    // The last position in the name array. A new type goes after it, with the next number and with
    // its text added at the end of the array; the existing numbers then stay as they are. Adding
    // the enumerator without the text would leave it unreachable from data, because the parser
    // finds only texts in the array. Adding the text without the enumerator would let the parser
    // cast a position that has no name in this enumeration.
    RAM = 2,
};

// A text naming no weapon type is reported as "Unknown WeaponData enum value: %s".
template <>
struct EnumNames<WeaponType>
{
    // Defined in WeaponData.cpp from the array of type names and the label "WeaponData", the label
    // that appears in the report for an unknown text. ParseWeaponType reads it to turn text into a
    // position, so the file reader, which parses "Type" through that function, accepts exactly the
    // texts of this one array. The member is constant and belongs to the specialization, so there
    // is a single copy for the whole program and no record carries the texts.
    static const EnumInfo kInfo;
};

// Every field's data key is its name (see FieldTable.h for the columns) except
// SnapAimToAnimationAngles' and DestroySpawnsOnCancel's, which data files give by their FNV-1a
// hash alone; neither is offered by name, nor is RetainAimLocationWindow. "Effect" stands for
// "Effects". ProjectileOffsetStart is read by the GUI's justification reader.
#define VEL_WEAPON_DATA_FIELDS(X)                                                                                     \
    X(Effects, "Effects", std::vector<EffectData>, {}, Custom, None, Count)                                           \
    X(Type, "Type", WeaponType, WeaponType::GUN, Enum, Enum8, Count)                                                  \
    X(Control, "Control", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                            \
    X(ControlWindow, "ControlWindow", float, 0.0f, Float, Float, Count)                                               \
    X(RetainAimLocationWindow, "RetainAimLocationWindow", float, 0.0f, Float, None, Count)                            \
    X(RemoveControlOnCharge, "RemoveControlOnCharge", HashGuid, HashGuid(), IdOrNull, StringId, Count)                \
    X(RemoveControlOnCharge2, "RemoveControlOnCharge2", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(RemoveControlOnCharge3, "RemoveControlOnCharge3", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(RemoveControlOnCharge4, "RemoveControlOnCharge4", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(RemoveControlOnCharge5, "RemoveControlOnCharge5", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(RemoveControlOnFire, "RemoveControlOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Count)                    \
    X(RemoveControlOnFire2, "RemoveControlOnFire2", HashGuid, HashGuid(), IdOrNull, StringId, Count)                  \
    X(RemoveControlOnFire3, "RemoveControlOnFire3", HashGuid, HashGuid(), IdOrNull, StringId, Count)                  \
    X(RemoveControlOnFire4, "RemoveControlOnFire4", HashGuid, HashGuid(), IdOrNull, StringId, Count)                  \
    X(RemoveControlOnFire5, "RemoveControlOnFire5", HashGuid, HashGuid(), IdOrNull, StringId, Count)                  \
    X(AddControlOnFire, "AddControlOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Count)                          \
    X(AddControlOnFire2, "AddControlOnFire2", HashGuid, HashGuid(), IdOrNull, StringId, Count)                        \
    X(AddControlOnFire3, "AddControlOnFire3", HashGuid, HashGuid(), IdOrNull, StringId, Count)                        \
    X(AddControlOnChargeCancel, "AddControlOnChargeCancel", HashGuid, HashGuid(), IdOrNull, StringId, Count)          \
    X(AddControlOnChargeCancel2, "AddControlOnChargeCancel2", HashGuid, HashGuid(), IdOrNull, StringId, Count)        \
    X(AddControlOnFireEnd, "AddControlOnFireEnd", HashGuid, HashGuid(), IdOrNull, StringId, Count)                    \
    X(RemoveAllControlSwaps, "RemoveAllControlSwaps", HashGuid, HashGuid(), IdOrNull, StringId, Count)                \
    X(PreFireAnimation, "PreFireAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                      \
    X(FireGraphic, "FireGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                \
    X(FireEndGraphic, "FireEndGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                          \
    X(FailedToFireCooldownAnimation, "FailedToFireCooldownAnimation", HashGuid, HashGuid(), IdOrNull, StringId,       \
      Animation)                                                                                                      \
    X(FailedToFireCooldownDuration, "FailedToFireCooldownDuration", float, 0.0f, Float, Float, Count)                 \
    X(TriggerReleaseGraphic, "TriggerReleaseGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)            \
    X(FireFx, "FireFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                          \
    X(FireEndFx, "FireEndFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                    \
    X(FireFx2, "FireFx2", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                        \
    X(FireFxOffset, "FireFxOffset", float, 0.0f, Float, Float, Count)                                                 \
    X(UnblockedBlinkFx, "UnblockedBlinkFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                      \
    X(ClipStartFx, "ClipStartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                \
    X(FireSound, "FireSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                               \
    X(InitialCooldown, "InitialCooldown", float, 0.0f, Float, Float, Count)                                           \
    X(Cooldown, "Cooldown", float, 0.0f, Float, Float, Count)                                                         \
    X(CooldownMin, "CooldownMin", float, 0.0f, Float, Float, Count)                                                   \
    X(CooldownMax, "CooldownMax", float, 0.0f, Float, Float, Count)                                                   \
    X(BelowMinChargeCooldown, "BelowMinChargeCooldown", float, 0.0f, Float, Float, Count)                             \
    X(ClipSize, "ClipSize", int32_t, 0, Int32, Int32, Count)                                                          \
    X(ClipRegenInterval, "ClipRegenInterval", float, 0.0f, Float, Float, Count)                                       \
    X(ConsumeClipOnRelease, "ConsumeClipOnRelease", bool, false, Bool, Bool, Count)                                   \
    X(ClipRegenIntervalReleased, "ClipRegenIntervalReleased", float, 0.0f, Float, Float, Count)                       \
    X(ReloadTime, "ReloadTime", float, 0.0f, Float, Float, Count)                                                     \
    X(Projectile, "Projectile", HashGuid, HashGuid(), IdOrNull, StringId, Projectile)                                 \
    X(ProjectileToArm, "ProjectileToArm", HashGuid, HashGuid(), IdOrNull, StringId, Projectile)                       \
    X(NumProjectiles, "NumProjectiles", int32_t, 1, Int32, Int32, Count)                                              \
    X(BonusProjectileChance, "BonusProjectileChance", float, 0.0f, Float, Float, Count)                               \
    X(ProjectileOffsetStartDistance, "ProjectileOffsetStartDistance", float, 0.0f, Float, Float, Count)               \
    X(ProjectileOffset, "ProjectileOffset", float, 0.0f, Float, Float, Count)                                         \
    X(ProjectileAngleStartOffset, "ProjectileAngleStartOffset", float, 0.0f, Degrees, Float, Count)                   \
    X(ProjectileAngleResetCount, "ProjectileAngleResetCount", int32_t, 0, Int32, Int32, Count)                        \
    X(ProjectileAngleOffset, "ProjectileAngleOffset", float, 0.0f, Degrees, Float, Count)                             \
    X(ProjectileAngleOffsetMin, "ProjectileAngleOffsetMin", float, 0.0f, Degrees, Float, Count)                       \
    X(ProjectileAngleOffsetMax, "ProjectileAngleOffsetMax", float, 0.0f, Degrees, Float, Count)                       \
    X(ProjectileAngleOffsetScaleY, "ProjectileAngleOffsetScaleY", float, 0.0f, Float, Float, Count)                   \
    X(ProjectileSpacing, "ProjectileSpacing", float, 0.0f, Float, Float, Count)                                       \
    X(ProjectileInterval, "ProjectileInterval", float, 0.0f, Float, Float, Count)                                     \
    X(ProjectileIntervalStart, "ProjectileIntervalStart", float, 0.0f, Float, Float, Count)                           \
    X(ProjectileOffsetStart, "ProjectileOffsetStart", Justification, Justification::CENTER, Custom, Enum8, Count)     \
    X(AdditionalWaveDamageMultiplier, "AdditionalWaveDamageMultiplier", float, 1.0f, Float, Float, Count)             \
    X(NumProjectileWaves, "NumProjectileWaves", int32_t, 1, Int32, Int32, Count)                                      \
    X(AdditionalProjectileWaveChance, "AdditionalProjectileWaveChance", float, 0.0f, Float, Float, Count)             \
    X(ProjectileWaveInterval, "ProjectileWaveInterval", float, 0.0f, Float, Float, Count)                             \
    X(FizzleOldSpawns, "FizzleOldSpawns", bool, false, Bool, Bool, Count)                                             \
    X(ActiveProjectileCap, "ActiveProjectileCap", float, 0.0f, Float, Float, Count)                                   \
    X(IncludeInProjectileCap, "IncludeInProjectileCap", HashGuid, HashGuid(), IdOrNull, StringId, Projectile)         \
    X(IncludeWeaponInProjectileCap, "IncludeWeaponInProjectileCap", HashGuid, HashGuid(), IdOrNull, StringId, Weapon) \
    X(ExcludeInProjectileCap, "ExcludeInProjectileCap", HashGuid, HashGuid(), IdOrNull, StringId, Projectile)         \
    X(FiringArc, "FiringArc", float, kFullCircle, Degrees, Float, Count)                                              \
    X(Spread, "Spread", float, 0.0f, Degrees, Float, Count)                                                           \
    X(Scatter, "Scatter", float, 0.0f, Float, Float, Count)                                                           \
    X(ScatterSubside, "ScatterSubside", float, 0.0f, Float, Float, Count)                                             \
    X(ScatterCap, "ScatterCap", float, 120.0f, Float, Float, Count)                                                   \
    X(BarrelLength, "BarrelLength", float, 0.0f, Float, Float, Count)                                                 \
    X(FireOffsetX, "FireOffsetX", float, 0.0f, Float, Float, Count)                                                   \
    X(FireOffsetY, "FireOffsetY", float, 0.0f, Float, Float, Count)                                                   \
    X(InvulnerableImpactCheckOffset, "InvulnerableImpactCheckOffset", float, 64.0f, Float, Float, Count)              \
    X(FireFromObstacle, "FireFromObstacle", HashGuid, HashGuid(), IdOrNull, StringId, Count)                          \
    X(FireToObstacle, "FireToObstacle", HashGuid, HashGuid(), IdOrNull, StringId, Count)                              \
    X(ChargeTime, "ChargeTime", float, 0.0f, Float, Float, Count)                                                     \
    X(ChargeTimeFrames, "ChargeTimeFrames", int32_t, -1, Int32, Int32, Count)                                         \
    X(StoreChargeOnSwapFrom, "StoreChargeOnSwapFrom", HashGuid, HashGuid(), IdOrNull, StringId, Count)                \
    X(ChargeStartAnimation, "ChargeStartAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)              \
    X(ChargeStartAnimationUseCharge, "ChargeStartAnimationUseCharge", bool, true, Bool, Bool, Count)                  \
    X(ChargeFx, "ChargeFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                      \
    X(ChargeStartFx, "ChargeStartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                            \
    X(MinChargeStartFx, "MinChargeStartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                      \
    X(ChargeSound, "ChargeSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                           \
    X(ChargeFullSound, "ChargeFullSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                   \
    X(ChargeSoundFadeTime, "ChargeSoundFadeTime", float, 0.0f, Float, Float, Count)                                   \
    X(OnWeaponChargingSound, "OnWeaponChargingSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)       \
    X(OnWeaponChargingSoundChance, "OnWeaponChargingSoundChance", float, 0.0f, Float, Float, Count)                   \
    X(ChargeCancelGraphic, "ChargeCancelGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                \
    X(ChargeFinishFx, "ChargeFinishFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                          \
    X(ChargeFinishSound, "ChargeFinishSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)               \
    X(ChargeDamageMultiplier, "ChargeDamageMultiplier", float, 0.0f, Float, Float, Count)                             \
    X(ChargeRangeMultiplier, "ChargeRangeMultiplier", float, 0.0f, Float, Float, Count)                               \
    X(ChargeSpeedMultiplier, "ChargeSpeedMultiplier", float, 0.0f, Float, Float, Count)                               \
    X(ChargeRadiusMultiplier, "ChargeRadiusMultiplier", float, 0.0f, Float, Float, Count)                             \
    X(ChargeScaleMultiplier, "ChargeScaleMultiplier", float, 0.0f, Float, Float, Count)                               \
    X(ChargeVelocityMultiplier, "ChargeVelocityMultiplier", float, 0.0f, Float, Float, Count)                         \
    X(PerfectChargeWindowDuration, "PerfectChargeWindowDuration", float, 0.0f, Float, Float, Count)                   \
    X(PerfectChargeDamageMultiplier, "PerfectChargeDamageMultiplier", float, 0.0f, Float, Float, Count)               \
    X(PerfectChargeRangeMultiplier, "PerfectChargeRangeMultiplier", float, 0.0f, Float, Float, Count)                 \
    X(PerfectChargeSpeedMultiplier, "PerfectChargeSpeedMultiplier", float, 0.0f, Float, Float, Count)                 \
    X(PerfectChargeRadiusMultiplier, "PerfectChargeRadiusMultiplier", float, 0.0f, Float, Float, Count)               \
    X(PerfectChargeVelocityMultiplier, "PerfectChargeVelocityMultiplier", float, 0.0f, Float, Float, Count)           \
    X(FullChargeSpread, "FullChargeSpread", float, 0.0f, Float, Float, Count)                                         \
    X(OutOfRangeSelfVelocity, "OutOfRangeSelfVelocity", float, 0.0f, Float, Float, Count)                             \
    X(ChargeSelfVelocity, "ChargeSelfVelocity", float, 0.0f, Float, Float, Count)                                     \
    X(SelfVelocity, "SelfVelocity", float, 0.0f, Float, Float, Count)                                                 \
    X(SelfVelocityCap, "SelfVelocityCap", float, kLargestFloat, Float, Float, Count)                                  \
    X(SelfUpwardVelocity, "SelfUpwardVelocity", float, 0.0f, Float, Float, Count)                                     \
    X(SelfUpwardVelocityCap, "SelfUpwardVelocityCap", float, kLargestFloat, Float, Float, Count)                      \
    X(SelfUpwardVelocityOnGround, "SelfUpwardVelocityOnGround", float, 0.0f, Float, Float, Count)                     \
    X(Duration, "Duration", float, 0.0f, Float, Float, Count)                                                         \
    X(DisableOwnerForDuration, "DisableOwnerForDuration", float, 0.0f, Float, Float, Count)                           \
    X(DisableOwnerForDurationFrames, "DisableOwnerForDurationFrames", int32_t, -1, Int32, Int32, Count)               \
    X(RootOwnerWhileFiringDuration, "RootOwnerWhileFiringDuration", float, 0.02f, Float, Float, Count)                \
    X(DisableAttackForDuration, "DisableAttackForDuration", float, 0.0f, Float, Float, Count)                         \
    X(ArsenalCooldown, "ArsenalCooldown", float, 0.0f, Float, Float, Count)                                           \
    X(TriggerReleaseDisableDuration, "TriggerReleaseDisableDuration", float, 0.0f, Float, Float, Count)               \
    X(SpeedMultiplier, "SpeedMultiplier", float, 0.0f, Float, Float, Count)                                           \
    X(ForceReleaseWeaponOnFire, "ForceReleaseWeaponOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Count)          \
    X(ControlReleaseOnUncontrollable, "ControlReleaseOnUncontrollable", bool, false, Bool, Bool, Count)               \
    X(ClearWeaponFireRequestOnFire, "ClearWeaponFireRequestOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Count)  \
    X(SwapOnRelease, "SwapOnRelease", HashGuid, HashGuid(), IdOrNull, StringId, Weapon)                               \
    X(SwapOnFire, "SwapOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Weapon)                                     \
    X(AddOnFire, "AddOnFire", HashGuid, HashGuid(), IdOrNull, StringId, Weapon)                                       \
    X(MinChargeToFire, "MinChargeToFire", float, 1.0f, Float, Float, Count)                                           \
    X(ChargeRumbleLeft, "ChargeRumbleLeft", float, 0.0f, Float, Float, Count)                                         \
    X(ChargeRumbleRight, "ChargeRumbleRight", float, 0.0f, Float, Float, Count)                                       \
    X(ScreenShakeSpeed, "ScreenShakeSpeed", float, 0.0f, Float, Float, Count)                                         \
    X(WeaponRange, "WeaponRange", float, 0.0f, Float, Float, Count)                                                   \
    X(MinRange, "MinRange", float, 0.0f, Float, Float, Count)                                                         \
    X(AutoLockRange, "AutoLockRange", float, kLargestFloat, Float, Float, Count)                                      \
    X(AutoLockArcDistance, "AutoLockArcDistance", float, kFullCircle, Degrees, Float, Count)                          \
    X(AutoLockIgnore, "AutoLockIgnore", HashGuid, HashGuid(), IdOrNull, StringId, Count)                              \
    X(ManualAimingInitialOffset, "ManualAimingInitialOffset", float, 0.0f, Float, Float, Count)                       \
    X(AimArcInterval, "AimArcInterval", float, 0.2f, Float, Float, Count)                                             \
    X(AimLineAnimation, "AimLineAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                      \
    X(AimLineWidthOverride, "AimLineWidthOverride", float, -1.0f, Float, Float, Count)                                \
    X(TargetReticleAnimation, "TargetReticleAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)          \
    X(TargetReticleOffset, "TargetReticleOffset", float, 0.0f, Float, Float, Count)                                   \
    X(MinFireZ, "MinFireZ", float, 0.0f, Float, Float, Count)                                                         \
    X(MaxFireZ, "MaxFireZ", float, kLargestFloat, Float, Float, Count)                                                \
    X(MaxSelfVelocityZ, "MaxSelfVelocityZ", float, kLargestFloat, Float, Float, Count)                                \
    X(DamageMultiplier, "DamageMultiplier", float, 1.0f, Float, Float, Count)                                         \
    X(ProjectileScaleMultiplier, "ProjectileScaleMultiplier", float, 1.0f, Float, Float, Count)                       \
    X(BlastRadiusMultiplier, "BlastRadiusMultiplier", float, 1.0f, Float, Float, Count)                               \
    X(CancelledRamWeapon, "CancelledRamWeapon", HashGuid, HashGuid(), IdOrNull, StringId, Count)                      \
    X(BlinkDuration, "BlinkDuration", float, 0.0f, Float, Float, Count)                                               \
    X(BlinkSpeed, "BlinkSpeed", float, 0.0f, Float, Float, Count)                                                     \
    X(BlinkEaseIn, "BlinkEaseIn", float, 0.0f, Float, Float, Count)                                                   \
    X(BlinkEaseOut, "BlinkEaseOut", float, 0.0f, Float, Float, Count)                                                 \
    X(BlinkMaxRange, "BlinkMaxRange", float, 0.0f, Float, Float, Count)                                               \
    X(BlinkDetonateAtEndpointDelay, "BlinkDetonateAtEndpointDelay", float, 0.0f, Float, Float, Count)                 \
    X(BlinkDetonateOnInterval, "BlinkDetonateOnInterval", float, 0.0f, Float, Float, Count)                           \
    X(PostBlinkAnim, "PostBlinkAnim", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                            \
    X(BlinkCameraLerpTime, "BlinkCameraLerpTime", float, 0.0f, Float, Float, Count)                                   \
    X(RamMinVelocity, "RamMinVelocity", float, 0.0f, Float, Float, Count)                                             \
    X(RamTotalDistance, "RamTotalDistance", float, 0.0f, Float, Float, Count)                                         \
    X(RamEndVelocity, "RamEndVelocity", float, 0.0f, Float, Float, Count)                                             \
    X(RamDistanceInterval, "RamDistanceInterval", float, 0.0f, Float, Float, Count)                                   \
    X(FlashDuration, "FlashDuration", float, 1.5f, Float, Float, Count)                                               \
    X(CheckMovementReactionDistance, "CheckMovementReactionDistance", float, 0.0f, Float, Float, Count)               \
    X(DefaultControl, "DefaultControl", bool, true, Bool, Bool, Count)                                                \
    X(LoseControlOnRelease, "LoseControlOnRelease", bool, false, Bool, Bool, Count)                                   \
    X(LoseControlIfNotCharging, "LoseControlIfNotCharging", bool, true, Bool, Bool, Count)                            \
    X(LoseControlWithoutProjectile, "LoseControlWithoutProjectile", HashGuid, HashGuid(), IdOrNull, StringId,         \
      Projectile)                                                                                                     \
    X(CancelChargeOnControlRemoved, "CancelChargeOnControlRemoved", bool, false, Bool, Bool, Count)                   \
    X(Enabled, "Enabled", bool, true, Bool, Bool, Count)                                                              \
    X(AllowFire, "AllowFire", bool, true, Bool, Bool, Count)                                                          \
    X(FullClipRegen, "FullClipRegen", bool, false, Bool, Bool, Count)                                                 \
    X(ClipRegenOnRelease, "ClipRegenOnRelease", bool, false, Bool, Bool, Count)                                       \
    X(ReloadOnRelease, "ReloadOnRelease", bool, false, Bool, Bool, Count)                                             \
    X(ReloadOnCreation, "ReloadOnCreation", bool, true, Bool, Bool, Count)                                            \
    X(RefreshProjectileOnFire, "RefreshProjectileOnFire", bool, false, Bool, Bool, Count)                             \
    X(TreatProjectilesAsUniqueVolleys, "TreatProjectilesAsUniqueVolleys", bool, false, Bool, Bool, Count)             \
    X(DestroyTargetedObstacle, "DestroyTargetedObstacle", bool, false, Bool, Bool, Count)                             \
    X(RootOwnerWhileFiring, "RootOwnerWhileFiring", bool, false, Bool, Bool, Count)                                   \
    X(BlockMoveInput, "BlockMoveInput", bool, false, Bool, Bool, Count)                                               \
    X(IgnoreForceCooldown, "IgnoreForceCooldown", bool, false, Bool, Bool, Count)                                     \
    X(UseTargetAngle, "UseTargetAngle", bool, true, Bool, Bool, Count)                                                \
    X(SnapAimToAnimationAngles, HashedKey{0x7B466DDFu}, bool, false, Bool, None, Count)                               \
    X(CancelAttachedProjectiles, "CancelAttachedProjectiles", bool, false, Bool, Bool, Count)                         \
    X(FireOnRelease, "FireOnRelease", bool, false, Bool, Bool, Count)                                                 \
    X(EndRamWeaponOnRelease, "EndRamWeaponOnRelease", bool, false, Bool, Bool, Count)                                 \
    X(ForceMaxChargeRelease, "ForceMaxChargeRelease", bool, false, Bool, Bool, Count)                                 \
    X(CancelChargeOnRelease, "CancelChargeOnRelease", bool, true, Bool, Bool, Count)                                  \
    X(ForceReleaseOnFail, "ForceReleaseOnFail", bool, false, Bool, Bool, Count)                                       \
    X(ForceReleaseOnSwap, "ForceReleaseOnSwap", bool, false, Bool, Bool, Count)                                       \
    X(ForceReleaseOnFire, "ForceReleaseOnFire", bool, false, Bool, Bool, Count)                                       \
    X(ForceReleaseAllOnFire, "ForceReleaseAllOnFire", bool, false, Bool, Bool, Count)                                 \
    X(AllowExternalForceRelease, "AllowExternalForceRelease", bool, true, Bool, Bool, Count)                          \
    X(AllowExternalForceReleaseIfAnyCharged, "AllowExternalForceReleaseIfAnyCharged", bool, false, Bool, Bool, Count) \
    X(TriggerTapIgnoresCooldown, "TriggerTapIgnoresCooldown", bool, false, Bool, Bool, Count)                         \
    X(FullyAutomatic, "FullyAutomatic", bool, true, Bool, Bool, Count)                                                \
    X(UseTurbo, "UseTurbo", bool, true, Bool, Bool, Count)                                                            \
    X(TurboReleaseOOM, "TurboReleaseOOM", bool, true, Bool, Bool, Count)                                              \
    X(TurboReleaseOOMWaitForCharge, "TurboReleaseOOMWaitForCharge", bool, false, Bool, Bool, Count)                   \
    X(TurboReleaseMaxCharge, "TurboReleaseMaxCharge", bool, true, Bool, Bool, Count)                                  \
    X(TurboReleaseTime, "TurboReleaseTime", float, 0.2f, Float, Float, Count)                                         \
    X(TurboReleaseTimeRequireRelease, "TurboReleaseTimeRequireRelease", float, 0.0f, Float, Float, Count)             \
    X(TurboLockTargetDistance, "TurboLockTargetDistance", float, 0.0f, Float, Float, Count)                           \
    X(OnlyChargeOnce, "OnlyChargeOnce", bool, false, Bool, Bool, Count)                                               \
    X(AutoLock, "AutoLock", bool, false, Bool, Bool, Count)                                                           \
    X(AutoLockUseMouseOver, "AutoLockUseMouseOver", bool, true, Bool, Bool, Count)                                    \
    X(AutoLockReLockOnFreshInput, "AutoLockReLockOnFreshInput", bool, false, Bool, Bool, Count)                       \
    X(AutoLockMouseRange, "AutoLockMouseRange", float, kLargestFloat, Float, Float, Count)                            \
    X(CanAutoLockFriends, "CanAutoLockFriends", bool, false, Bool, Bool, Count)                                       \
    X(ManualAiming, "ManualAiming", bool, false, Bool, Bool, Count)                                                   \
    X(ManualAimingRequireValidLocation, "ManualAimingRequireValidLocation", bool, false, Bool, Bool, Count)           \
    X(ShowFreeAimLine, "ShowFreeAimLine", bool, false, Bool, Bool, Count)                                             \
    X(ShowFreeAimLineWhileFiring, "ShowFreeAimLineWhileFiring", bool, false, Bool, Bool, Count)                       \
    X(ShowFreeAimLineOnlyWhenLocked, "ShowFreeAimLineOnlyWhenLocked", bool, false, Bool, Bool, Count)                 \
    X(AimLineCountOverride, "AimLineCountOverride", int32_t, -1, Int32, Int32, Count)                                 \
    X(AimLineDistanceOverride, "AimLineDistanceOverride", float, -1.0f, Float, Float, Count)                          \
    X(AimLineAngleOffsetOverride, "AimLineAngleOffsetOverride", float, -1.0f, Degrees, Float, Count)                  \
    X(RotateTargetReticle, "RotateTargetReticle", bool, false, Bool, Bool, Count)                                     \
    X(LockTrigger, "LockTrigger", bool, false, Bool, Bool, Count)                                                     \
    X(LockTriggerForCharge, "LockTriggerForCharge", bool, false, Bool, Bool, Count)                                   \
    X(LockTriggerForFireOnRelease, "LockTriggerForFireOnRelease", bool, false, Bool, Bool, Count)                     \
    X(LockTriggerTransferFromOnSwap, "LockTriggerTransferFromOnSwap", bool, true, Bool, Bool, Count)                  \
    X(RequestTriggerLockDuringReload, "RequestTriggerLockDuringReload", bool, false, Bool, Bool, Count)               \
    X(AcceptTriggerLockRequests, "AcceptTriggerLockRequests", bool, true, Bool, Bool, Count)                          \
    X(IgnoreTriggerLockDuringCooldown, "IgnoreTriggerLockDuringCooldown", bool, false, Bool, Bool, Count)             \
    X(ClearFireRequestOnSwap, "ClearFireRequestOnSwap", bool, false, Bool, Bool, Count)                               \
    X(ClearFireRequestOnChargeCancel, "ClearFireRequestOnChargeCancel", bool, true, Bool, Bool, Count)                \
    X(AllowMultiFireRequest, "AllowMultiFireRequest", bool, false, Bool, Bool, Count)                                 \
    X(PriorityFireRequest, "PriorityFireRequest", bool, false, Bool, Bool, Count)                                     \
    X(BlockedByAllOtherFireRequest, "BlockedByAllOtherFireRequest", bool, false, Bool, Bool, Count)                   \
    X(SilentImpact, "SilentImpact", bool, false, Bool, Bool, Count)                                                   \
    X(RandomFireAngle, "RandomFireAngle", bool, false, Bool, Bool, Count)                                             \
    X(FireAtAttackTarget, "FireAtAttackTarget", bool, false, Bool, Bool, Count)                                       \
    X(CancelMovement, "CancelMovement", bool, false, Bool, Bool, Count)                                               \
    X(ChargeCancelMovement, "ChargeCancelMovement", bool, false, Bool, Bool, Count)                                   \
    X(Strafe, "Strafe", bool, true, Bool, Bool, Count)                                                                \
    X(SetCompleteAngleOnCharge, "SetCompleteAngleOnCharge", bool, false, Bool, Bool, Count)                           \
    X(SetCompleteAngleOnFire, "SetCompleteAngleOnFire", bool, false, Bool, Bool, Count)                               \
    X(SetTargetAngleOnRequest, "SetTargetAngleOnRequest", bool, true, Bool, Bool, Count)                              \
    X(SetCompleteAngleOnPostFire, "SetCompleteAngleOnPostFire", bool, false, Bool, Bool, Count)                       \
    X(IgnoreOwnerAttackDisabled, "IgnoreOwnerAttackDisabled", bool, false, Bool, Bool, Count)                         \
    X(CanCancelDisables, "CanCancelDisables", bool, false, Bool, Bool, Count)                                         \
    X(CanCancelOwnDisables, "CanCancelOwnDisables", bool, false, Bool, Bool, Count)                                   \
    X(CanCancelRotateDisables, "CanCancelRotateDisables", bool, false, Bool, Bool, Count)                             \
    X(CancelRamWeaponOnCharge, "CancelRamWeaponOnCharge", bool, false, Bool, Bool, Count)                             \
    X(BlinkDetonateAtOrigin, "BlinkDetonateAtOrigin", bool, false, Bool, Bool, Count)                                 \
    X(BlinkDetonateAtEndpoint, "BlinkDetonateAtEndpoint", bool, true, Bool, Bool, Count)                              \
    X(CanUseKeyboardAim, "CanUseKeyboardAim", bool, false, Bool, Bool, Count)                                         \
    X(RamReappliesVelocity, "RamReappliesVelocity", bool, false, Bool, Bool, Count)                                   \
    X(CheckDanger, "CheckDanger", bool, false, Bool, Bool, Count)                                                     \
    X(DestroySpawnsOnCancel, HashedKey{0xC559D9F9u}, bool, true, Bool, None, Count)

// Holds the base identity (name, organization, parent name) and, apart from it, all weapon
// settings in mDef. The split is what makes inheritance simple: CopyFromParent copies everything
// and then puts back only the base part. Unlike a unit record, this class has no destructor of its
// own and no release step, because the field list holds no raw pointer and the effect vector frees
// its elements itself. If a field is ever added that owns memory through a raw pointer, the copy
// functions and the destructor have to be written to match, as in UnitData.
class WeaponData : public GameData
{
public:
    // One turn in radians, that is 360 degrees times pi / 180. FiringArc and AutoLockArcDistance
    // start from it, so their default arc excludes no direction. Defaults in the field list go
    // straight into the member and do not pass through the Degrees reader, which is why this one
    // is written in radians although data files give degrees: a file value of 360 ends up at about
    // the same number as this default, and 90 becomes about 1.5708. Writing 360.0f as the default
    // would mean some 57 turns.
    static constexpr float kFullCircle = 6.2831855f;
    // Stands for "no limit" as the default of the velocity caps, the lock ranges and the upper
    // height limits. It is a finite number, so a test such as value > cap is false for every
    // finite float, and taking the smaller of a value and the cap gives back the value. Arithmetic
    // on it needs care: doubling or squaring it overflows to infinity, and adding a small amount
    // such as 1.0f leaves it unchanged through rounding. Code that wants to know whether a limit
    // was set can compare with this constant, since a plain assignment keeps it exact.
    static constexpr float kLargestFloat = std::numeric_limits<float>::max();

    // Keeps the settings apart from the base class so that they can be copied in one assignment
    // and handed to the table functions as one block; those functions take the address of a Def
    // together with the table built for it. The assignment copies member by member, the effect
    // vector included, so a new row in the field list needs no change in CopyFrom. A member
    // declared here by hand would be copied as well, but the reader and the lookup by name would
    // not know it, because they see only the rows of the list.
    struct Def
    {
        // Each row becomes one member, its name led by an m, with the row's type and default. The
        // row X(ClipSize, "ClipSize", int32_t, 0, ...) gives an int32_t mClipSize that starts at
        // 0, and ChargeTimeFrames gives mChargeTimeFrames, starting at -1 for "not given". The
        // columns after the default are for the table in WeaponData.cpp and do not affect the
        // member. The list is expanded inside WeaponData, which lets its rows use kFullCircle and
        // kLargestFloat without the class name. The order of the rows is the order of the members
        // and also that of the names GetFieldNames appends.
        VEL_WEAPON_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // Defaults.
    explicit WeaponData(HashGuid organization = HashGuid());
    // Starts from a default base and default fields and then runs CopyFrom, so construction and
    // assignment cannot drift apart. Because the copy operations are declared here, the compiler
    // adds no move operations: moving a record, for instance when a vector of records grows, makes
    // a full copy with all its effects. Pass records by reference where no private copy is wanted.
    // The constructor is not explicit, so handing a record to a parameter taken by value also
    // copies it without any sign at the call.
    WeaponData(const WeaponData& source);
    // Replaces the whole record, identity included: afterwards it carries the source's name,
    // organization and parent name. Use CopyFromParent where the record must stay itself, as an
    // inheriting record does. Assigning a record to itself changes nothing. The fields are
    // overwritten in place, so the address of a plain field such as mDef.mCooldown stays good and
    // shows the new value, whereas an EffectData pointer from FindEffect may no longer be valid,
    // since the vector can replace its storage.
    WeaponData& operator=(const WeaponData& source);

    // A fixed tag, the same for each weapon record and different from the one UnitData returns, so
    // code that holds only a GameData reference can tell the two kinds apart before casting down.
    // WeaponData overrides no accessor for a thing block or a life block, as UnitData does; asked
    // through the base class, a weapon gives whatever the base class answers for those.
    GameDataType GetType() const override { return GameDataType::Weapon; }

    // The fields offered by name (exact text), then the base fields; anything else answers None.
    PropertyInfo GetFieldByName(const char* name);
    // Sets "Type" or "ProjectileOffsetStart" from text, letter case ignored (an unknown text stores
    // GUN or LEFT after its report) and answers true; false and no change for any other name.
    bool SetEnumFieldByName(const char* name, const char* text);
    // Appends the names the lookup offers, in declaration order; the vector is not emptied first.
    static void GetFieldNames(std::vector<const char*>& names);

    // Makes this record an independent copy of `source`, its effects included.
    WeaponData& CopyFrom(const WeaponData& source);
    // CopyFrom that keeps this record's name, organization and parent name.
    WeaponData& CopyFromParent(const WeaponData& parent);
    // A frame count of 0 or more replaces the seconds value it counts.
    WeaponData& ConvertFramesToSeconds();
    // The first effect of the list with that name, or null.
    EffectData* FindEffect(HashGuid name);

    // Reads the weapon file `path` (relative to the weapon folder) into `map`. A file that cannot
    // be opened ("WeaponData %s Create Stream Had Errors.") or does not parse sets
    // ScriptManager::HasCrashed; a file whose root does not start with a "Weapons" array sets the
    // option InvalidData. Either way nothing of the file is read.
    static void ReadFile(GameDataMap<WeaponData>& map, std::string_view path);
    // Reads one record object into `record`, a fresh record, then converts its frame counts; the
    // index is unused. Keys are matched by their FNV-1a hash alone; a key the record lacks is
    // reported ("Unknown WeaponData attribute: %s in %s") and skipped. Weapons record no source
    // location with the registry.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, WeaponData& record, int32_t index,
                           GameDataMap<WeaponData>& map);

    // Returns the one constant table, private to WeaponData.cpp, that the file reader, both
    // functions that work by field name and the name list use themselves. It describes fields and
    // holds no values, so it serves any record: pair it with the address of that record's mDef,
    // never with the address of the record, which begins with the base part. The reference stays
    // good while the program runs, and none of the functions here changes the table.
    static const FieldTable& GetFieldTable();

    // Public and written in place by the reader, the lookup by name and direct access alike, with
    // no step in between that reacts to a change. Values that depend on one another are therefore
    // not kept in step: setting mChargeTimeFrames to 30 on a finished record leaves mChargeTime as
    // it was until ConvertFramesToSeconds runs and makes it 0.5. Direct writes must also use the
    // unit in which the field is held, so radians for a field whose row says Degrees: an mSpread
    // of 10 degrees is written as about 0.1745.
    Def mDef;
};

// The weapon type named by `text`, letter case ignored; any other text is reported and gives GUN.
WeaponType ParseWeaponType(const char* text);

// The file level of a weapon file: checks the "Weapons" array, reads each of its records and
// stores it in `map` under its name (a record of the same name is replaced and retired).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<WeaponData>& map);
// A "Type" value: its text through ParseWeaponType; a value that is no text is reported and
// leaves the field.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, WeaponType& type);

}  // namespace vel
