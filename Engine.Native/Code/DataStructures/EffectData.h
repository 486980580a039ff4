#pragma once
// EffectData: one status effect that a weapon or a projectile applies to a unit: what it changes
// (its kind and a modifier), when it starts, how long it lasts, how it stacks and expires, and the
// animations and sounds that show it.
//
// Effects have no data file and no registry map of their own: they are read as the elements of
// their owner's effect list. A projectile's list merges each effect into the inherited list by
// name; a weapon's list is read afresh, each effect starting with Trigger Fire. The record owns no
// memory: copies are plain copies of every field. Angles are given in degrees and held in radians;
// after an object is read, a DurationFrames count above 0 replaces Duration (60 frames a second).
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

struct FieldTable;
struct VBF_ReadContext;

// What the effect changes.
enum class EffectType : uint32_t
{
    SPEED = 0,
    GRIP = 1,
    DAMAGE_OUTPUT = 2,
    DAMAGE_TAKEN = 3,
    DAMAGE_OVER_TIME = 4,
    DAMAGE_OVER_DISTANCE = 5,
    DELAYED_KNOCKBACK = 6,
    CHARM = 7,
    PROJECTILE_DEFENSE = 8,
    TAG = 9,
    INVULNERABLE = 10,
    UNKNOWN = 11,
};

// When a weapon's effect starts.
enum class EffectTrigger : uint32_t
{
    Unknown = 0,
    Fire = 1,
    FireEnd = 2,
    Charging = 3,
};

// How the effect's modifier combines with the value it changes.
enum class EffectChangeType : uint32_t
{
    ADD = 0,
    MULTIPLY = 1,
};

// A text naming none of an enumeration's values is reported as "Unknown EffectData enum value: %s".
template <>
struct EnumNames<EffectType>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<EffectTrigger>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<EffectChangeType>
{
    static const EnumInfo kInfo;
};

// Every field's data key is its name (see FieldTable.h for the columns); the lookup by name offers
// ChangeType as "m_changeType", and Type as Enum8 (its values fit the low byte).
#define VEL_EFFECT_DATA_FIELDS(X)                                                                                   \
    X(Sound, "Sound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                                     \
    X(ClearSound, "ClearSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                           \
    X(Type, "Type", EffectType, EffectType::UNKNOWN, Enum, Enum8, Count)                                            \
    X(Trigger, "Trigger", EffectTrigger, EffectTrigger::Unknown, Enum, Enum32, Count)                               \
    X(StartFx, "StartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                      \
    X(ReapplyFx, "ReapplyFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                  \
    X(StartAnimation, "StartAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                        \
    X(ClearAnimation, "ClearAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                        \
    X(ClearFx, "ClearFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                      \
    X(BackFx, "BackFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                        \
    X(FrontFx, "FrontFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                      \
    X(TimeModifierFraction, "TimeModifierFraction", float, 0.0f, Float, Float, Count)                               \
    X(ElapsedTimeMultiplier, "ElapsedTimeMultiplier", float, 1.0f, Float, Float, Count)                             \
    X(MaxStacks, "MaxStacks", int32_t, 0, Int32, Int32, Count)                                                      \
    X(BoostMaxStacks, "BoostMaxStacks", int32_t, 0, Int32, Int32, Count)                                            \
    X(BoostMaxStacksByName, "BoostMaxStacksByName", HashGuid, HashGuid(), IdOrNull, StringId, Count)                \
    X(Modifier, "Modifier", float, 0.0f, Float, Float, Count)                                                       \
    X(Range, "Range", float, 0.0f, Float, Float, Count)                                                             \
    X(Cooldown, "Cooldown", float, 0.0f, Float, Float, Count)                                                       \
    X(Amount, "Amount", float, 0.0f, Float, Float, Count)                                                           \
    X(Rate, "Rate", float, 0.0f, Float, Float, Count)                                                               \
    X(AngleOffset, "AngleOffset", float, 0.0f, Degrees, Float, Count)                                               \
    X(AngleCoverageOffset, "AngleCoverageOffset", float, 0.0f, Degrees, Float, Count)                               \
    X(AngleCoverage, "AngleCoverage", float, 0.0f, Degrees, Float, Count)                                           \
    X(Duration, "Duration", float, 0.0f, Float, Float, Count)                                                       \
    X(DurationFrames, "DurationFrames", int32_t, 0, Int32, Int32, Count)                                            \
    X(LerpTime, "LerpTime", float, 0.0f, Float, Float, Count)                                                       \
    X(DodgeChance, "DodgeChance", float, 0.0f, Float, Float, Count)                                                 \
    X(MissChance, "MissChance", float, 0.0f, Float, Float, Count)                                                   \
    X(RotationMultiplier, "RotationMultiplier", float, 1.0f, Float, Float, Count)                                   \
    X(BlinkRangeMultiplier, "BlinkRangeMultiplier", float, 1.0f, Float, Float, Count)                               \
    X(ChangeType, "ChangeType", EffectChangeType, EffectChangeType::MULTIPLY, Enum, Enum32, Count)                  \
    X(ExpiringFrontFx, "ExpiringFrontFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                      \
    X(ConsumedFx, "ConsumedFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                \
    X(ExpiringTimeThreshold, "ExpiringTimeThreshold", float, 0.0f, Float, Float, Count)                             \
    X(ExpiringRapidFlashThreshold, "ExpiringRapidFlashThreshold", float, 0.0f, Float, Float, Count)                 \
    X(ExpiringModifierFalloff, "ExpiringModifierFalloff", float, 0.0f, Float, Float, Count)                         \
    X(RequireExistingEffect, "RequireExistingEffect", HashGuid, HashGuid(), IdOrNull, StringId, Count)              \
    X(OnlyAffectName, "OnlyAffectName", HashGuid, HashGuid(), IdOrNull, StringId, Count)                            \
    X(IgnoreName, "IgnoreName", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                    \
    X(IgnoreExactName, "IgnoreExactName", HashGuid, HashGuid(), IdOrNull, StringId, Count)                          \
    X(StopSoundOnFinishFade, "StopSoundOnFinishFade", float, 0.0f, Float, Float, Count)                             \
    X(EnableWeaponForDuration, "EnableWeaponForDuration", HashGuid, HashGuid(), IdOrNull, StringId, Count)          \
    X(RefreshOnExpireWithEffect, "RefreshOnExpireWithEffect", HashGuid, HashGuid(), IdOrNull, StringId, Count)      \
    X(RefreshOnExpireWithEffectMultiplier, "RefreshOnExpireWithEffectMultiplier", float, 1.0f, Float, Float, Count) \
    X(RefreshOnExpireMultiplier, "RefreshOnExpireMultiplier", float, 0.0f, Float, Float, Count)                     \
    X(RefreshOnExpireDeduction, "RefreshOnExpireDeduction", int32_t, 0, Int32, Int32, Count)                        \
    X(NumJumps, "NumJumps", int32_t, 0, Int32, Int32, Count)                                                        \
    X(JumpRange, "JumpRange", int32_t, 0, Int32, Int32, Count)                                                      \
    X(ReflectAddition, "ReflectAddition", float, 0.0f, Float, Float, Count)                                         \
    X(InitialDelay, "InitialDelay", float, 0.0f, Float, Float, Count)                                               \
    X(StackAmount, "StackAmount", float, 0.0f, Float, Float, Count)                                                 \
    X(DamageOnExpire, "DamageOnExpire", bool, false, Bool, Bool, Count)                                             \
    X(MinSpeed, "MinSpeed", float, 0.0f, Float, Float, Count)                                                       \
    X(TriggerDamage, "TriggerDamage", float, 0.0f, Float, Float, Count)                                             \
    X(SpeedCap, "SpeedCap", float, 0.0f, Float, Float, Count)                                                       \
    X(ExtendDurationOnReapply, "ExtendDurationOnReapply", bool, true, Bool, Bool, Count)                            \
    X(Stacks, "Stacks", bool, false, Bool, Bool, Count)                                                             \
    X(Active, "Active", bool, true, Bool, Bool, Count)                                                              \
    X(Cancelable, "Cancelable", bool, false, Bool, Bool, Count)                                                     \
    X(RequestTriggerLock, "RequestTriggerLock", bool, false, Bool, Bool, Count)                                     \
    X(DisableMove, "DisableMove", bool, false, Bool, Bool, Count)                                                   \
    X(DisableRotate, "DisableRotate", bool, false, Bool, Bool, Count)                                               \
    X(DisableAttack, "DisableAttack", bool, false, Bool, Bool, Count)                                               \
    X(StunAnimationIndex, "StunAnimationIndex", int32_t, 0, Int32, Int32, Count)                                    \
    X(ImmuneToForce, "ImmuneToForce", bool, false, Bool, Bool, Count)                                               \
    X(ClearOnCollision, "ClearOnCollision", bool, false, Bool, Bool, Count)                                         \
    X(ClearOnAttack, "ClearOnAttack", bool, false, Bool, Bool, Count)                                               \
    X(PlayStunGraphic, "PlayStunGraphic", bool, false, Bool, Bool, Count)                                           \
    X(FlashFrontFxWhenExpiring, "FlashFrontFxWhenExpiring", bool, false, Bool, Bool, Count)                         \
    X(CanAffectInvulnerable, "CanAffectInvulnerable", bool, false, Bool, Bool, Count)                               \
    X(IsVulnerabilityEffect, "IsVulnerabilityEffect", bool, false, Bool, Bool, Count)                               \
    X(HaltOnStart, "HaltOnStart", bool, false, Bool, Bool, Count)                                                   \
    X(HaltOnEnd, "HaltOnEnd", bool, false, Bool, Bool, Count)                                                       \
    X(NoUnitCollision, "NoUnitCollision", bool, false, Bool, Bool, Count)                                           \
    X(Deflect, "Deflect", bool, false, Bool, Bool, Count)                                                           \
    X(SilentImpact, "SilentImpact", bool, false, Bool, Bool, Count)

class EffectData : public GameData
{
public:
    struct Def
    {
        VEL_EFFECT_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // "Name" answers the record's own name; every other name is looked up in the table alone:
    // unlike the top-level records the lookup has no base fallback, so "Organization" and
    // "InheritFrom" answer None.
    PropertyInfo GetFieldByName(const char* name);
    // Sets "Type", "Trigger" or "m_changeType" from the text of one of its values (an unknown text
    // stores 0 after its report) and answers true; false and no change for any other name.
    bool SetEnumByName(const char* name, const char* text);

    static const FieldTable& GetFieldTable();

    Def mDef;
};

// Reads one effect object into `effect` over what it holds. "Name" (the text "null" giving the
// empty name) and "Organization" set the base fields; "InheritFrom" is accepted and does nothing;
// "Opacity" is read as a number and dropped. Other keys are matched by their FNV-1a hash alone; a
// key the record lacks is reported ("Unknown EffectData attribute: %s in %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, EffectData& effect);

}  // namespace vel
