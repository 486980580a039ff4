#pragma once
// LifeData: how a thing takes hits: invulnerability and armour arcs, the animations and sound of
// a hit or a reflection, how projectiles are reflected, heal it or pass through it, and whether it
// dies on collision. A plain block of values (no name, no registry entry, no pointers), copied
// whole; unit and obstacle records each own one. Angles are given in degrees in the data and held
// in radians.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// Every field's data key is its name (see FieldTable.h for the columns). The reflection of
// InvulnerableCoverageOffset and SoundManagerCap is hidden.
#define VEL_LIFE_DATA_FIELDS(X)                                                                            \
    X(Invulnerable, "Invulnerable", bool, false, Bool, Bool, Count)                                        \
    X(SilentImpact, "SilentImpact", bool, false, Bool, Bool, Count)                                        \
    X(HomingEligible, "HomingEligible", bool, false, Bool, Bool, Count)                                    \
    X(JumpTargetEligible, "JumpTargetEligible", bool, true, Bool, Bool, Count)                             \
    X(RequiresDamageToAffect, "RequiresDamageToAffect", bool, false, Bool, Bool, Count)                    \
    X(AlwaysTakeHitsWithoutDamage, "AlwaysTakeHitsWithoutDamage", bool, false, Bool, Bool, Count)          \
    X(ArmorCoverage, "ArmorCoverage", float, kFullCircle, Degrees, Float, Count)                           \
    X(InvulnerableCoverage, "InvulnerableCoverage", float, 0.0f, Degrees, Float, Count)                    \
    X(InvulnerableCoverageOffset, "InvulnerableCoverageOffset", float, 0.0f, Degrees, None, Count)         \
    X(HitFx, "HitFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                 \
    X(ReflectFx, "ReflectFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(HitSound, "HitSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                      \
    X(SoundManagerCap, "SoundManagerCap", int32_t, 0, Int32, None, Count)                                  \
    X(Reflection, "Reflection", float, 0.0f, Float, Float, Count)                                          \
    X(ReflectionChance, "ReflectionChance", float, 1.0f, Float, Float, Count)                              \
    X(ReflectionSpread, "ReflectionSpread", float, 0.0f, Float, Float, Count)                              \
    X(LobReflectionSpeedMultiplier, "LobReflectionSpeedMultiplier", float, 0.0f, Float, Float, Count)      \
    X(ReflectionSpeedMultiplier, "ReflectionSpeedMultiplier", float, 0.0f, Float, Float, Count)            \
    X(ReflectionAnimation, "ReflectionAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)     \
    X(ProjectileHealModifier, "ProjectileHealModifier", float, 1.0f, Float, Float, Count)                  \
    X(ProjectileHealCap, "ProjectileHealCap", float, 0.0f, Float, Float, Count)                            \
    X(DieOnCollisionRequiredVelocity, "DieOnCollisionRequiredVelocity", float, 0.0f, Float, Float, Count)  \
    X(DieOnCollisionRequiredVelocityMultiplier, "DieOnCollisionRequiredVelocityMultiplier", float, 1.0f,   \
      Float, Float, Count)                                                                                 \
    X(ProjectilesAlwaysPenetrate, "ProjectilesAlwaysPenetrate", bool, false, Bool, Bool, Count)            \
    X(ProjectilesCanPenetrate, "ProjectilesCanPenetrate", bool, true, Bool, Bool, Count)                   \
    X(ProjectilesNeverRequireHitCenter, "ProjectilesNeverRequireHitCenter", bool, false, Bool, Bool, Count) \
    X(TriggerOnHit, "TriggerOnHit", bool, false, Bool, Bool, Count)                                        \
    X(DieOnCollision, "DieOnCollision", bool, false, Bool, Bool, Count)

struct LifeData
{
    // A full circle in radians: armour covers every direction unless the data narrows it.
    static constexpr float kFullCircle = 6.2831855f;

    VEL_LIFE_DATA_FIELDS(VEL_FIELD_MEMBER)

    // The fields whose reflection is not hidden; the three animation names and the sound are
    // references.
    PropertyInfo GetFieldByName(const char* name);
    // The block has no enum field: always false, nothing changes.
    bool SetEnumByName(const char* name, const char* text);

    static const FieldTable& GetFieldTable();
};

// Reads one "Life" object into the block over what it holds. Keys are matched by their FNV-1a hash
// alone; any other key is reported ("Unknown LifeData attribute: %s").
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, LifeData& data);

}  // namespace vel
