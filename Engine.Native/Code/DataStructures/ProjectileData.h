/*
 * Declares the projectile record and the enumerations its fields use. One row list,
 * VEL_PROJECTILE_DATA_FIELDS, expands into the members of Def here and into a field table in the
 * .cpp, so storage, defaults, data keys and names stay in step. The file functions fill a record's
 * Def through that table; users of a record then read mDef directly, call the small getters that
 * settle fallbacks, or look a field up by name. The thing block hangs off Def as a raw pointer, so
 * records must be created, copied and freed through the methods of the class.
 */
#pragma once
// ProjectileData: the definition of one kind of projectile: how it looks and sounds (its thing
// block), how it moves (straight, homing, beam, lob, arc or instant), what it may hit and how it
// tests hits, its damage, blast and impact velocities, its fuse, what it spawns when it detonates,
// dies or dissipates, and the effects it applies.
//
// Records come from the "*.sjson" files of the projectile folder ("Projectiles.sjson" first), each
// holding an array of records under "Projectiles"; a record may start as a copy of an earlier one
// ("InheritFrom") and then overrides only the keys it gives, inside its "Thing" object too. Its
// effects merge by name into the inherited list ("ClearEffects" empties the list where it stands).
// The registry owns the records it reads (GameDataManager::sProjectileDataMap); weapons keep copies
// of their own, changed field by field through the lookup by name. A record owns its thing block
// and keeps it (copying into it) for its whole life unless released. Angles given in degrees are
// held in radians; nothing else is converted.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/World/CollisionParameters.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// An incomplete type is enough here because the record holds only a pointer to the block. Code
// that reaches into the block or frees it needs the full ThingData.h: deleting through an
// incomplete type would not run a destructor that does real work. Release, Copy, InitDataPointers
// and GetHitWidth are therefore defined in the .cpp, which includes it, and should not be moved
// inline.
class ThingData;
// GetFieldTable returns this by reference, which needs no complete type; a caller that looks into
// the table has to include FieldTable.h.
struct FieldTable;
// Passed by const reference through ReadThing, ReadRecord and VBF_Deserialize. The int32_t
// locations given next to it are positions in the data it points to, so a location means something
// only together with the context it came from.
struct VBF_ReadContext;

// How the projectile moves; the combat code picks its pool by it.
enum class ProjectileType : uint32_t
{
    // The default of Type, and also, being 0, what an unknown text stores. A record without a
    // "Type" key and one with a misspelt type both come out STRAIGHT, but only the misspelt one is
    // reported. Whichever enumerator holds the value 0 takes on this fallback role, so moving
    // another one here changes what bad data turns into.
    STRAIGHT = 0,
    // Choosing this does not touch HomingAllegiance, and setting HomingAllegiance does not choose
    // this. Both are plain fields read from their own keys, and this class checks no combination
    // of them: a STRAIGHT record can carry FRIENDS, and a HOMING one that names no allegiance
    // keeps ANY.
    HOMING = 1,
    // Separate from the DrawAsBeam flag. A record with this type still has DrawAsBeam false unless
    // its data sets it, and setting DrawAsBeam leaves Type as it was. Code that wants to know
    // about one must not test the other.
    BEAM = 2,
    // Letter case does not matter when the type is set by name: SetEnumByName("Type", "lob") finds
    // the fourth name, stores 3 and answers true. The field name itself must match exactly, so
    // "type" as the first argument answers false and stores nothing.
    LOB = 3,
    ARC = 4,
    // The last value. A new kind belongs after it, with its name added at the end of
    // kProjectileTypeNames in the .cpp. Nothing checks the two lists against each other: a name
    // put in the middle of the array would shift the later ones, so that, for instance, the text
    // "ARC" would be stored as INSTANT.
    INSTANT = 5,
};

// Whom a homing projectile seeks.
enum class ProjectileAllegiance : uint32_t
{
    // As the value 0 this is what an unknown HomingAllegiance text stores, and it is not the
    // field's default. Leaving the key out keeps ANY (4), while a misspelt text is reported and
    // gives ENEMIES (0), so the two cases lead to different records.
    ENEMIES = 0,
    // Concerns what is sought, not what may be affected. AffectsFriends is a field of its own and
    // false by default, so this value alone does not turn it on; in the same way AffectsEnemies
    // stays true until the data says otherwise.
    FRIENDS = 1,
    NEUTRAL = 2,
    PLAYER = 3,
    // The default of HomingAllegiance, although it is the last value and not 0. Clearing the
    // field's memory to zero would therefore give ENEMIES rather than the default; a fresh record
    // must come from the constructor, which applies the defaults of the row list.
    ANY = 4,
};

// What a jumping projectile jumps to.
enum class ProjectileJumpType : uint32_t
{
    // Default and fallback in one: a record that gives no JumpType and one whose text is unknown
    // both hold this value. Here, unlike with HomingAllegiance, a reported misspelling leaves the
    // same value as a missing key.
    UNIT_ONLY = 0,
    // The jump type is only one of several independent settings for jumps. NumJumps starts at 0
    // and is read from its own key, and the distance should be asked of GetJumpRange rather than
    // read from mJumpRange, since a JumpRange of 0 means that Range applies.
    OBSTACLE_ONLY = 1,
    // The last value, third in kJumpTypeNames. The three enumerations above are declared over
    // uint32_t, which agrees with the Enum32 column in the rows of Type, HomingAllegiance and
    // JumpType. Narrowing an enumeration means changing that column too, because a 32-bit store
    // into a smaller member would overwrite its neighbours.
    UNIT_PREFERENCE = 2,
};

// A text naming none of an enumeration's values is reported as
// "Unknown ProjectileData enum value: %s".
template <>
struct EnumNames<ProjectileType>
{
    // Only declared here; the single definition is in the .cpp, built from kProjectileTypeNames.
    // As a member of a full specialization it is defined there without a "template <>" in front,
    // and defining it in this header would give every file that includes it a copy of its own and
    // break the link.
    static const EnumInfo kInfo;
};
// Serves HomingAllegiance. Each enumeration has its own list of names, so a text is judged by the
// field it is meant for: "ANY" is found here but is unknown to Type and JumpType, and would store
// 0 there.
template <>
struct EnumNames<ProjectileAllegiance>
{
    // Built from kAllegianceNames, whose five texts stand in the order of the values 0 to 4.
    // "PLAYER" is the fourth text and PLAYER is 3.
    static const EnumInfo kInfo;
};
// Serves JumpType. A full specialization has to be declared before the first use that would
// instantiate the general template, so this one and its siblings stand in the header, ahead of the
// row list, where every file that uses the fields sees them. One declared in the .cpp alone would
// be missed by other files.
template <>
struct EnumNames<ProjectileJumpType>
{
    // Its definition passes the same "ProjectileData" label as the other three, so a report names
    // the record kind and the bad text but not the field. Whoever traces such a report has to
    // search the data for the text itself.
    static const EnumInfo kInfo;
};
// The enumeration itself comes from an included header, but its names are given for projectile
// data here. It serves two fields, UnitCollisionCheck and ObstacleCollisionCheck, which both
// default to Polygon and are read and set independently. Their rows use the Enum8 column where the
// other enumerations of this header use Enum32, so the width of the enumeration and that column
// have to be changed together.
template <>
struct EnumNames<CollisionCheckType>
{
    // The order of kCollisionCheckNames has to follow the values of an enumeration declared
    // elsewhere, so a change there must be repeated in the .cpp. SpawnType, the sixth enum field,
    // has no such specialization in this header: its row is read as a Kind, and an unknown text
    // for it stores 0 without a report.
    static const EnumInfo kInfo;
};

// Every field's data key is its name (see FieldTable.h for the columns) except two that data files
// give by their FNV-1a hash alone; neither they nor DetonateAnimation, SpeedScaleY, ArcScaleY,
// ProjectileDefenseCooldown and HangTime are offered by name, while DamageTimeThresholdMultiplier
// has no key and is set by name only. The three SpawnOn names refer to records of the kind that
// SpawnType names at the time of the lookup. "Effect" stands for "Effects"; "ClearEffects" is read
// by the record's reader.
#define VEL_PROJECTILE_DATA_FIELDS(X)                                                                                \
    X(Thing, "Thing", ThingData*, nullptr, Custom, None, Count)                                                      \
    X(GroupName, "GroupName", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                       \
    X(DrawAsBeam, "DrawAsBeam", bool, false, Bool, Bool, Count)                                                      \
    X(BeamDrawTime, "BeamDrawTime", float, 0.0f, Float, Float, Count)                                                \
    X(BeamDieOnTargetLost, "BeamDieOnTargetLost", bool, false, Bool, Bool, Count)                                    \
    X(BeamStartAnimSkipsImpact, "BeamStartAnimSkipsImpact", bool, true, Bool, Bool, Count)                           \
    X(BeamStartupFx, "BeamStartupFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                           \
    X(BeamEndFx, "BeamEndFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                   \
    X(TipFx, "TipFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                           \
    X(FinalShotGraphic, "FinalShotGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                     \
    X(ArmedGraphic, "ArmedGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                             \
    X(DetonateFx, "DetonateFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                 \
    X(DetonateAnimation, "DetonateAnimation", HashGuid, HashGuid(), IdOrNull, None, Count)                           \
    X(HideGraphicOnDetonate, "HideGraphicOnDetonate", bool, false, Bool, Bool, Count)                                \
    X(StartFx, "StartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                       \
    X(StartFx2, "StartFx2", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                     \
    X(DrawDuringPause, "DrawDuringPause", bool, false, Bool, Bool, Count)                                            \
    X(UnpauseResetLocation, "UnpauseResetLocation", bool, false, Bool, Bool, Count)                                  \
    X(AttachedPowershotAnimation, "AttachedPowershotAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation) \
    X(ReflectFx, "ReflectFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                   \
    X(SimpleImpactSound, "SimpleImpactSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)              \
    X(InflictedDamageSound, "InflictedDamageSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)        \
    X(HomingAllegiance, "HomingAllegiance", ProjectileAllegiance, ProjectileAllegiance::ANY, Enum, Enum32, Count)    \
    X(SpeedVariance, "SpeedVariance", float, 0.0f, Float, Float, Count)                                              \
    X(SpinRateVariance, "SpinRateVariance", float, 0.0f, Degrees, Float, Count)                                      \
    X(InheritOwnerElapsedTimeMultiplier, "InheritOwnerElapsedTimeMultiplier", bool, true, Bool, Bool, Count)         \
    X(UseAttachedToTimeMultiplier, "UseAttachedToTimeMultiplier", bool, true, Bool, Bool, Count)                     \
    X(TimeModifierFraction, "TimeModifierFraction", float, 1.0f, Float, Float, Count)                                \
    X(MinVictimZ, "MinVictimZ", float, 40.0f, Float, Float, Count)                                                   \
    X(MaxVictimZ, "MaxVictimZ", float, 200.0f, Float, Float, Count)                                                  \
    X(ImmunityKey, "ImmunityKey", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                   \
    X(ImmunityDuration, "ImmunityDuration", float, 0.0f, Float, Float, Count)                                        \
    X(RetainDetonationHitRecord, "RetainDetonationHitRecord", bool, false, Bool, Bool, Count)                        \
    X(CanHitWithoutDamage, "CanHitWithoutDamage", bool, false, Bool, Bool, Count)                                    \
    X(HashedFlagA82200A5, HashedKey{0xA82200A5u}, bool, false, Bool, None, Count)                                    \
    X(CheckUnitImpact, "CheckUnitImpact", bool, true, Bool, Bool, Count)                                             \
    X(CheckObstacleImpact, "CheckObstacleImpact", bool, true, Bool, Bool, Count)                                     \
    X(CheckObstacleImpactOnDetonation, "CheckObstacleImpactOnDetonation", bool, true, Bool, Bool, Count)             \
    X(IgnoreObstacleImpactDuration, "IgnoreObstacleImpactDuration", float, 0.0f, Float, Float, Count)                \
    X(CheckProjectileImpact, "CheckProjectileImpact", bool, false, Bool, Bool, Count)                                \
    X(ImpulseOnProjectileImpact, "ImpulseOnProjectileImpact", float, 0.0f, Float, Float, Count)                      \
    X(ProjectileImpactWeight, "ProjectileImpactWeight", float, 0.0f, Float, Float, Count)                            \
    X(ProjectileImpactSound, "ProjectileImpactSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)      \
    X(UnlimitedUnitPenetration, "UnlimitedUnitPenetration", bool, false, Bool, Bool, Count)                          \
    X(UnlimitedObstaclePenetration, "UnlimitedObstaclePenetration", bool, false, Bool, Bool, Count)                  \
    X(DetonateOnImpact, "DetonateOnImpact", bool, true, Bool, Bool, Count)                                           \
    X(MultiDetonate, "MultiDetonate", bool, false, Bool, Bool, Count)                                                \
    X(MaxDetonations, "MaxDetonations", int32_t, 0, Int32, Int32, Count)                                             \
    X(DetonateOnTouchdown, "DetonateOnTouchdown", bool, false, Bool, Bool, Count)                                    \
    X(DetonateSound, "DetonateSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                      \
    X(FirstDetonateSound, "FirstDetonateSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)            \
    X(StopSoundOnFinishFade, "StopSoundOnFinishFade", float, 0.0f, Float, Float, Count)                              \
    X(Type, "Type", ProjectileType, ProjectileType::STRAIGHT, Enum, Enum32, Count)                                   \
    X(Damage, "Damage", float, 0.0f, Float, Float, Count)                                                            \
    X(DamageAddition, "DamageAddition", float, 0.0f, Float, Float, Count)                                            \
    X(DamageMultiplier, "DamageMultiplier", float, 1.0f, Float, Float, Count)                                        \
    X(DamagePerConsecutiveHit, "DamagePerConsecutiveHit", float, 0.0f, Float, Float, Count)                          \
    X(DamageTimeThresholdMultiplier, "DamageTimeThresholdMultiplier", float, 0.0f, None, Float, Count)               \
    X(RoundDamageDown, "RoundDamageDown", bool, false, Bool, Bool, Count)                                            \
    X(ArmedDamageAddition, "ArmedDamageAddition", float, 0.0f, Float, Float, Count)                                  \
    X(ArmedExpirationDamage, "ArmedExpirationDamage", float, 0.0f, Float, Float, Count)                              \
    X(SpawnIfArmed, "SpawnIfArmed", bool, false, Bool, Bool, Count)                                                  \
    X(DetonateWhenArmed, "DetonateWhenArmed", bool, false, Bool, Bool, Count)                                        \
    X(ConsecutiveHitWindow, "ConsecutiveHitWindow", float, 0.0f, Float, Float, Count)                                \
    X(DamageRadius, "DamageRadius", float, 0.0f, Float, Float, Count)                                                \
    X(DamageRadiusScaleX, "DamageRadiusScaleX", float, 1.0f, Float, Float, Count)                                    \
    X(DamageRadiusScaleY, "DamageRadiusScaleY", float, 1.0f, Float, Float, Count)                                    \
    X(DamageRadiusFalloff, "DamageRadiusFalloff", float, 1.0f, Float, Float, Count)                                  \
    X(HollowBlastRadiusBand, "HollowBlastRadiusBand", float, 0.0f, Float, Float, Count)                              \
    X(DetonateLineOfSight, "DetonateLineOfSight", bool, false, Bool, Bool, Count)                                    \
    X(DetonateLineOfSightFromOwner, "DetonateLineOfSightFromOwner", bool, false, Bool, Bool, Count)                  \
    X(ImpactLineOfSight, "ImpactLineOfSight", bool, false, Bool, Bool, Count)                                        \
    X(ImpactLineOfSightFromOwner, "ImpactLineOfSightFromOwner", bool, false, Bool, Bool, Count)                      \
    X(DetonateArcStart, "DetonateArcStart", float, 0.0f, Float, Float, Count)                                        \
    X(DetonateArcEnd, "DetonateArcEnd", float, 0.0f, Float, Float, Count)                                            \
    X(UnitCollisionCheck, "UnitCollisionCheck", CollisionCheckType, CollisionCheckType::Polygon, Enum, Enum8, Count) \
    X(ObstacleCollisionCheck, "ObstacleCollisionCheck", CollisionCheckType, CollisionCheckType::Polygon, Enum,       \
      Enum8, Count)                                                                                                  \
    X(RequireHitCenter, "RequireHitCenter", bool, true, Bool, Bool, Count)                                           \
    X(UseArmor, "UseArmor", bool, true, Bool, Bool, Count)                                                           \
    X(UseVulnerability, "UseVulnerability", bool, true, Bool, Bool, Count)                                           \
    X(DamageFalloff, "DamageFalloff", float, 1.0f, Float, Float, Count)                                              \
    X(IgnoreTargetsWithEffect, "IgnoreTargetsWithEffect", HashGuid, HashGuid(), Id, StringId, Count)                 \
    X(RequireTargetsHaveEffect, "RequireTargetsHaveEffect", HashGuid, HashGuid(), IdOrNull, StringId, Count)         \
    X(IgnoreOwnerAllegiance, "IgnoreOwnerAllegiance", bool, false, Bool, Bool, Count)                                \
    X(AffectsFriends, "AffectsFriends", bool, false, Bool, Bool, Count)                                              \
    X(AffectsEnemies, "AffectsEnemies", bool, true, Bool, Bool, Count)                                               \
    X(AffectsSelf, "AffectsSelf", bool, false, Bool, Bool, Count)                                                    \
    X(HashedName53B6EA6F, HashedKey{0x53B6EA6Fu}, HashGuid, HashGuid(), IdOrNull, None, Count)                       \
    X(Range, "Range", float, 0.0f, Float, Float, Count)                                                              \
    X(MinRange, "MinRange", float, 0.0f, Float, Float, Count)                                                        \
    X(MaxRange, "MaxRange", float, 0.0f, Float, Float, Count)                                                        \
    X(Speed, "Speed", float, 0.0f, Float, Float, Count)                                                              \
    X(MaxSpeed, "MaxSpeed", float, kLargestFloat, Float, Float, Count)                                               \
    X(SpeedScaleY, "SpeedScaleY", float, 1.0f, Float, None, Count)                                                   \
    X(Acceleration, "Acceleration", float, 0.0f, Float, Float, Count)                                                \
    X(Deceleration, "Deceleration", float, 0.0f, Float, Float, Count)                                                \
    X(ActiveBlinkSpeedMultiplier, "ActiveBlinkSpeedMultiplier", float, 0.0f, Float, Float, Count)                    \
    X(ActiveBlinkRangeMultiplier, "ActiveBlinkRangeMultiplier", float, 0.0f, Float, Float, Count)                    \
    X(InheritOwnerVelocityMultiplier, "InheritOwnerVelocityMultiplier", float, 0.0f, Float, Float, Count)            \
    X(SpinFromOwnerVelocityMultiplier, "SpinFromOwnerVelocityMultiplier", float, 0.0f, Float, Float, Count)          \
    X(ExpandBlastDuringDetonation, "ExpandBlastDuringDetonation", bool, false, Bool, Bool, Count)                    \
    X(BlastStartRadius, "BlastStartRadius", float, 0.0f, Float, Float, Count)                                        \
    X(BlastSpeed, "BlastSpeed", float, 0.0f, Float, Float, Count)                                                    \
    X(BlastDuration, "BlastDuration", float, 0.0f, Float, Float, Count)                                              \
    X(IncreaseAdjustRateOfFriendlyProjectilesInside, "IncreaseAdjustRateOfFriendlyProjectilesInside", float, 0.0f,   \
      Degrees, Float, Count)                                                                                         \
    X(SpeedMultiplierOfEnemyProjectilesInside, "SpeedMultiplierOfEnemyProjectilesInside", float, 0.0f, Float, Float, \
      Count)                                                                                                         \
    X(MaxSize, "MaxSize", float, 0.0f, Float, Float, Count)                                                          \
    X(SizeDuration, "SizeDuration", float, 0.0f, Float, Float, Count)                                                \
    X(MaxBlastModifier, "MaxBlastModifier", float, 0.0f, Float, Float, Count)                                        \
    X(BlastModifierDuration, "BlastModifierDuration", float, 0.0f, Float, Float, Count)                              \
    X(MaxAdjustRate, "MaxAdjustRate", float, 0.0f, Degrees, Float, Count)                                            \
    X(AdjustRateAcceleration, "AdjustRateAcceleration", float, 0.0f, Degrees, Float, Count)                          \
    X(SpinRate, "SpinRate", float, 0.0f, Degrees, Float, Count)                                                      \
    X(AllowTargetInvulnerable, "AllowTargetInvulnerable", bool, false, Bool, Bool, Count)                            \
    X(ManuallySetTarget, "ManuallySetTarget", bool, false, Bool, Bool, Count)                                        \
    X(JumpType, "JumpType", ProjectileJumpType, ProjectileJumpType::UNIT_ONLY, Enum, Enum32, Count)                  \
    X(NumJumps, "NumJumps", int32_t, 0, Int32, Int32, Count)                                                         \
    X(NoJumpTargetRandomSpread, "NoJumpTargetRandomSpread", float, 0.0f, Float, Float, Count)                        \
    X(FinalJumpToOwner, "FinalJumpToOwner", bool, false, Bool, Bool, Count)                                          \
    X(ReturnToOwnerSpeed, "ReturnToOwnerSpeed", float, 0.0f, Float, Float, Count)                                    \
    X(ReturnToOwnerAcceleration, "ReturnToOwnerAcceleration", float, 0.0f, Float, Float, Count)                      \
    X(ReturnToOwnerAfterInactiveSeconds, "ReturnToOwnerAfterInactiveSeconds", float, 0.0f, Float, Float, Count)      \
    X(ReverseAfterDuration, "ReverseAfterDuration", float, 0.0f, Float, Float, Count)                                \
    X(ExpireIfFirstCollisionIsBounce, "ExpireIfFirstCollisionIsBounce", bool, false, Bool, Bool, Count)              \
    X(PenetrateJumpTargets, "PenetrateJumpTargets", bool, false, Bool, Bool, Count)                                  \
    X(PenetrateFinalJumpUnitRangeModifier, "PenetrateFinalJumpUnitRangeModifier", float, 0.0f, Float, Float, Count)  \
    X(NumPenetrations, "NumPenetrations", int32_t, 0, Int32, Int32, Count)                                           \
    X(ExcludeLastHitThing, "ExcludeLastHitThing", bool, false, Bool, Bool, Count)                                    \
    X(RepeatHitOnReturn, "RepeatHitOnReturn", bool, false, Bool, Bool, Count)                                        \
    X(MultipleUnitCollisions, "MultipleUnitCollisions", bool, false, Bool, Bool, Count)                              \
    X(MultipleObstacleCollisions, "MultipleObstacleCollisions", bool, false, Bool, Bool, Count)                      \
    X(ResetCollisionOutsideDetonation, "ResetCollisionOutsideDetonation", bool, false, Bool, Bool, Count)            \
    X(ResetCollisionOutsideImpact, "ResetCollisionOutsideImpact", bool, false, Bool, Bool, Count)                    \
    X(JumpRange, "JumpRange", float, 0.0f, Float, Float, Count)                                                      \
    X(JumpDamageMultiplier, "JumpDamageMultiplier", float, 0.0f, Float, Float, Count)                                \
    X(JumpDamageMultiplierAddition, "JumpDamageMultiplierAddition", float, 0.0f, Float, Float, Count)                \
    X(MaxJumpDamageMultiplier, "MaxJumpDamageMultiplier", float, 0.0f, Float, Float, Count)                          \
    X(JumpSpeedMultiplier, "JumpSpeedMultiplier", float, 1.0f, Float, Float, Count)                                  \
    X(JumpScaleMultiplier, "JumpScaleMultiplier", float, 1.0f, Float, Float, Count)                                  \
    X(JumpRequiresLos, "JumpRequiresLos", bool, false, Bool, Bool, Count)                                            \
    X(AllowRepeatedJumpHit, "AllowRepeatedJumpHit", bool, false, Bool, Bool, Count)                                  \
    X(AllowRepeatedOwnerJumpHit, "AllowRepeatedOwnerJumpHit", bool, false, Bool, Bool, Count)                        \
    X(IgnoreDodge, "IgnoreDodge", bool, false, Bool, Bool, Count)                                                    \
    X(IgnoreCoverageAngles, "IgnoreCoverageAngles", bool, false, Bool, Bool, Count)                                  \
    X(IgnoreCoverageAngleAdjustment, "IgnoreCoverageAngleAdjustment", bool, false, Bool, Bool, Count)                \
    X(CanBeReflected, "CanBeReflected", bool, true, Bool, Bool, Count)                                               \
    X(DestroyOnReflect, "DestroyOnReflect", bool, false, Bool, Bool, Count)                                          \
    X(CanBeProjectileDefenseDestroyed, "CanBeProjectileDefenseDestroyed", bool, true, Bool, Bool, Count)             \
    X(CanBeProjectileDefenseDestroyedByName, "CanBeProjectileDefenseDestroyedByName", HashGuid, HashGuid(), Id,      \
      StringId, Count)                                                                                               \
    X(CanBeProjectileDefenseDestroyedByName2, "CanBeProjectileDefenseDestroyedByName2", HashGuid, HashGuid(), Id,    \
      StringId, Count)                                                                                               \
    X(CanBeProjectileDefenseDestroyedByLayer, "CanBeProjectileDefenseDestroyedByLayer", HashGuid, HashGuid(), Id,    \
      StringId, Count)                                                                                               \
    X(InvulnerableToProjectileDefenseBeforeStart, "InvulnerableToProjectileDefenseBeforeStart", bool, false, Bool,   \
      Bool, Count)                                                                                                   \
    X(InvulnerableToProjectileDefenseDuringPause, "InvulnerableToProjectileDefenseDuringPause", bool, false, Bool,   \
      Bool, Count)                                                                                                   \
    X(ReflectionSpread, "ReflectionSpread", float, 0.0f, Float, Float, Count)                                        \
    X(StartDelay, "StartDelay", float, 0.0f, Float, Float, Count)                                                    \
    X(ArcStart, "ArcStart", float, 0.0f, Degrees, Float, Count)                                                      \
    X(ArcEnd, "ArcEnd", float, 0.0f, Degrees, Float, Count)                                                          \
    X(ArcScaleY, "ArcScaleY", float, 1.0f, Float, None, Count)                                                       \
    X(ArcSize, "ArcSize", float, 0.0f, Float, Float, Count)                                                          \
    X(ArcSizeTimeThresholdMultiplier, "ArcSizeTimeThresholdMultiplier", float, 0.0f, Float, Float, Count)            \
    X(TimeThreshold, "TimeThreshold", float, 0.0f, Float, Float, Count)                                              \
    X(ThresholdGraphic, "ThresholdGraphic", HashGuid, HashGuid(), Id, StringId, Animation)                           \
    X(Fuse, "Fuse", float, -1.0f, Float, Float, Count)                                                               \
    X(FuseStart, "FuseStart", float, -1.0f, Float, Float, Count)                                                     \
    X(TotalFuse, "TotalFuse", float, 0.0f, Float, Float, Count)                                                      \
    X(MoveInterval, "MoveInterval", float, 0.0f, Float, Float, Count)                                                \
    X(MoveIntervalStart, "MoveIntervalStart", float, 0.0f, Float, Float, Count)                                      \
    X(StartFuseOnTouchdown, "StartFuseOnTouchdown", bool, false, Bool, Bool, Count)                                  \
    X(FlashBeforeExpireDuration, "FlashBeforeExpireDuration", float, 0.0f, Float, Float, Count)                      \
    X(FlashBeforeExpireMax, "FlashBeforeExpireMax", float, 0.8f, Float, Float, Count)                                \
    X(DissipateFx, "DissipateFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                               \
    X(DeathFx, "DeathFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                       \
    X(ArmedDeathFx, "ArmedDeathFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                             \
    X(OnDeathFiredByAnimation, "OnDeathFiredByAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)       \
    X(DetonatesProjectilesOnLayer, "DetonatesProjectilesOnLayer", bool, false, Bool, Bool, Count)                    \
    X(CollisionLayer, "CollisionLayer", HashGuid, HashGuid(), IdOrNull, StringId, Count)                             \
    X(AddControlOnDeath, "AddControlOnDeath", HashGuid, HashGuid(), IdOrNull, StringId, Count)                       \
    X(AddControlOnDeath2, "AddControlOnDeath2", HashGuid, HashGuid(), IdOrNull, StringId, Count)                     \
    X(SpawnOnDetonate, "SpawnOnDetonate", HashGuid, HashGuid(), IdOrNull, StringId, Unknown)                         \
    X(SpawnOnDeath, "SpawnOnDeath", HashGuid, HashGuid(), IdOrNull, StringId, Unknown)                               \
    X(SpawnOnDissipate, "SpawnOnDissipate", HashGuid, HashGuid(), IdOrNull, StringId, Unknown)                       \
    X(SpawnOnDissipateSound, "SpawnOnDissipateSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)      \
    X(SilentImpactOnInvulnerable, "SilentImpactOnInvulnerable", bool, false, Bool, Bool, Count)                      \
    X(DestroySpawnsIfBlocked, "DestroySpawnsIfBlocked", bool, false, Bool, Bool, Count)                              \
    X(SkipSpawnsIfBlocked, "SkipSpawnsIfBlocked", bool, false, Bool, Bool, Count)                                    \
    X(SpawnsInheritIgnores, "SpawnsInheritIgnores", bool, false, Bool, Bool, Count)                                  \
    X(SpawnsInheritAttach, "SpawnsInheritAttach", bool, false, Bool, Bool, Count)                                    \
    X(SpawnType, "SpawnType", GameDataType, GameDataType::Unknown, Kind, Enum8, Count)                               \
    X(SpawnGroup, "SpawnGroup", HashGuid, HashGuid(), IdOrNull, StringId, Count)                                     \
    X(SpawnsInheritGroups, "SpawnsInheritGroups", bool, true, Bool, Bool, Count)                                     \
    X(SpawnChance, "SpawnChance", float, 0.0f, Float, Float, Count)                                                  \
    X(SpawnCount, "SpawnCount", int32_t, 1, Int32, Int32, Count)                                                     \
    X(SpawnCountMin, "SpawnCountMin", int32_t, 0, Int32, Int32, Count)                                               \
    X(SpawnCountMax, "SpawnCountMax", int32_t, 0, Int32, Int32, Count)                                               \
    X(SpawnCap, "SpawnCap", int32_t, 0, Int32, Int32, Count)                                                         \
    X(FizzleOldSpawnsOnDetonate, "FizzleOldSpawnsOnDetonate", bool, false, Bool, Bool, Count)                        \
    X(SpawnsEvenlySpaced, "SpawnsEvenlySpaced", bool, false, Bool, Bool, Count)                                      \
    X(SpawnArc, "SpawnArc", float, 0.0f, Degrees, Float, Count)                                                      \
    X(SpawnsSpeedModifierScaleY, "SpawnsSpeedModifierScaleY", float, 0.0f, Float, Float, Count)                      \
    X(SpawnSnapToNearestAngle, "SpawnSnapToNearestAngle", float, 0.0f, Float, Float, Count)                          \
    X(SpawnOffsetY, "SpawnOffsetY", float, 0.0f, Float, Float, Count)                                                \
    X(AttachToOwner, "AttachToOwner", bool, false, Bool, Bool, Count)                                                \
    X(IgnoreCancelAttachedProjectiles, "IgnoreCancelAttachedProjectiles", bool, false, Bool, Bool, Count)            \
    X(RotateWithOwner, "RotateWithOwner", bool, false, Bool, Bool, Count)                                            \
    X(SkipFireCancelIfFiring, "SkipFireCancelIfFiring", bool, false, Bool, Bool, Count)                              \
    X(MatchOwnerBody, "MatchOwnerBody", bool, false, Bool, Bool, Count)                                              \
    X(UseOwnerAngle, "UseOwnerAngle", bool, false, Bool, Bool, Count)                                                \
    X(AttachToMarker, "AttachToMarker", HashGuid, HashGuid(), IdOrNull, StringId, Count)                             \
    X(SpawnAtVictimLocation, "SpawnAtVictimLocation", bool, false, Bool, Bool, Count)                                \
    X(DetonateAtVictimLocation, "DetonateAtVictimLocation", bool, false, Bool, Bool, Count)                          \
    X(SelfImpactVelocityMultiplier, "SelfImpactVelocityMultiplier", float, 1.0f, Float, Float, Count)                \
    X(ImpactVelocity, "ImpactVelocity", float, 0.0f, Float, Float, Count)                                            \
    X(ImpactUpwardVelocity, "ImpactUpwardVelocity", float, 0.0f, Float, Float, Count)                                \
    X(ImpactVelocityFalloff, "ImpactVelocityFalloff", float, 1.0f, Float, Float, Count)                              \
    X(ImpactVelocitySpawnProximityExclusion, "ImpactVelocitySpawnProximityExclusion", float, 0.0f, Float, Float,     \
      Count)                                                                                                         \
    X(ImpactVelocityAngleOffset, "ImpactVelocityAngleOffset", float, 0.0f, Degrees, Float, Count)                    \
    X(ProjectileNumOpacityMultiplier, "ProjectileNumOpacityMultiplier", float, 0.0f, Float, Float, Count)            \
    X(UseRadialImpact, "UseRadialImpact", bool, true, Bool, Bool, Count)                                             \
    X(InvulnerableImpactOwnerVelocity, "InvulnerableImpactOwnerVelocity", float, 0.0f, Float, Float, Count)          \
    X(VacuumStrength, "VacuumStrength", float, 0.0f, Float, Float, Count)                                            \
    X(VacuumDistance, "VacuumDistance", float, 0.0f, Float, Float, Count)                                            \
    X(ProjectileDefenseRadius, "ProjectileDefenseRadius", float, 0.0f, Float, Float, Count)                          \
    X(ProjectileDefenseCooldown, "ProjectileDefenseCooldown", float, 0.0f, Float, None, Count)                       \
    X(UseDetonationForProjectileDefense, "UseDetonationForProjectileDefense", bool, false, Bool, Bool, Count)        \
    X(ProjectileDefenseBlockSpawns, "ProjectileDefenseBlockSpawns", bool, false, Bool, Bool, Count)                  \
    X(ProjectileDefenseAngle, "ProjectileDefenseAngle", float, 0.0f, Degrees, Float, Count)                          \
    X(DeflectProjectiles, "DeflectProjectiles", bool, false, Bool, Bool, Count)                                      \
    X(DangerDistance, "DangerDistance", float, 500.0f, Float, Float, Count)                                          \
    X(UseStartLocation, "UseStartLocation", bool, false, Bool, Bool, Count)                                          \
    X(SpawnRadius, "SpawnRadius", float, 0.0f, Float, Float, Count)                                                  \
    X(GaussianSpawnDistribution, "GaussianSpawnDistribution", bool, false, Bool, Bool, Count)                        \
    X(Gravity, "Gravity", float, 1024.0f, Float, Float, Count)                                                       \
    X(AutoAdjustForTarget, "AutoAdjustForTarget", bool, true, Bool, Bool, Count)                                     \
    X(LaunchAngle, "LaunchAngle", float, 45.0f, Float, Float, Count)                                                 \
    X(LandingZ, "LandingZ", float, 0.0f, Float, Float, Count)                                                        \
    X(LaunchDistanceFraction, "LaunchDistanceFraction", float, 1.0f, Float, Float, Count)                            \
    X(DescentTime, "DescentTime", float, 0.0f, Float, Float, Count)                                                  \
    X(HangTime, "HangTime", float, 0.0f, Float, None, Count)                                                         \
    X(ReticleGraphic, "ReticleGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(ClearOnAttackEffects, "ClearOnAttackEffects", bool, true, Bool, Bool, Count)                                   \
    X(TriggerEffect, "TriggerEffect", HashGuid, HashGuid(), IdOrNull, StringId, Count)                               \
    X(ConsumeTriggerEffect, "ConsumeTriggerEffect", bool, false, Bool, Bool, Count)                                  \
    X(DetonateAtTarget, "DetonateAtTarget", bool, false, Bool, Bool, Count)                                          \
    X(StartAtMarker, "StartAtMarker", HashGuid, HashGuid(), IdOrNull, StringId, Count)                               \
    X(SetAnimRadialOffset, "SetAnimRadialOffset", bool, false, Bool, Bool, Count)                                    \
    X(AnimIgnoreBlastRadius, "AnimIgnoreBlastRadius", bool, false, Bool, Bool, Count)                                \
    X(ImpactFx, "ImpactFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                     \
    X(ArmedImpactFx, "ArmedImpactFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                           \
    X(BounceFx, "BounceFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                                     \
    X(DescentStartFx, "DescentStartFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(InflictedDamageFx, "InflictedDamageFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                   \
    X(DieWithOwner, "DieWithOwner", bool, false, Bool, Bool, Count)                                                  \
    X(Effects, "Effects", std::vector<EffectData>, {}, Custom, None, Count)

// A record has two parts: the GameData base, with its name, organization and parent name, and Def.
// Copy takes over both, while CopyFromParent takes over Def and puts the base back. Release frees
// the thing block only; the other fields and the effects keep their values. From then on
// GetThingData answers null and GetHitWidth 0, until InitDataPointers, Copy or ReadThing makes a
// new block. Effects are held by value, so they are copied and destroyed along with Def and need
// no ownership code.
class ProjectileData : public GameData
{
public:
    // The default of MaxSpeed. No finite float is greater, so a record that gives no MaxSpeed has
    // in effect no cap, and a plain comparison with the speed needs no special case for "not
    // given". Arithmetic on it needs care: doubling it overflows to infinity. MaxRange follows
    // another convention, as its default is 0.
    static constexpr float kLargestFloat = std::numeric_limits<float>::max();

    // Holds every field that Copy takes over with one assignment. That assignment is right for the
    // numbers, names, sounds and the effect list, which copies its elements, but not for mThing, a
    // raw pointer: two Defs would then point at one block. Copy therefore saves its own pointer,
    // assigns and puts it back. Code that assigns a whole Def elsewhere has to do the same, or one
    // block leaks and another is freed twice. A further owning pointer in the row list would need
    // the same care in InitDataPointers, Release and Copy.
    struct Def
    {
        // Turns each row into one member with an "m" in front of its name and the row's default as
        // initial value: the Gravity row becomes a float mGravity of 1024. The .cpp expands the
        // same list into its field table, so a new row brings storage, default, key and lookup at
        // once. A row marked Custom also needs a case in ReadRecord, as Thing and Effects have. A
        // static_assert in the .cpp rejects a key whose hash equals that of a base key, "Effect"
        // or "ClearEffects".
        VEL_PROJECTILE_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // Defaults, with a thing block of its own defaults.
    explicit ProjectileData(HashGuid organization = HashGuid());
    // The new record shares nothing with its source: it makes a thing block first and copies the
    // source's block into it, so either one may be changed or destroyed without touching the
    // other. A source that was released still yields a complete record, whose thing block then
    // holds the defaults. The name, organization and parent name are copied as well.
    ProjectileData(const ProjectileData& source);
    // Does the same as Copy, base fields included; use CopyFromParent where the record has to stay
    // itself. The thing block already held is written to, not replaced, so a pointer obtained from
    // GetThingData before the assignment stays valid and shows the new values. Pointers from
    // FindEffect have no such promise, because the effect list is assigned as a whole. Assigning a
    // record to itself changes nothing.
    ProjectileData& operator=(const ProjectileData& source);
    // Frees the thing block through Release, so a pointer obtained from GetThingData must not
    // outlive the record. Destroying a record that was released before is fine, since its pointer
    // is null by then. The override shows that the base destructor is virtual, so a record may
    // also be deleted through a GameData pointer.
    ~ProjectileData() override;

    // The thing block, whose "Graphic" is the record's graphic; null after a release.
    ThingData* GetThingData() const override { return mDef.mThing; }
    // "<name>ProjectileData".
    std::string GetDebugName() const override;
    // The same for every record of this class, and unrelated to SpawnType. That field holds the
    // kind of the records that SpawnOnDetonate, SpawnOnDeath and SpawnOnDissipate name, which need
    // not be projectiles.
    GameDataType GetType() const override { return GameDataType::Projectile; }

    // The fields offered by name (exact text), then the base fields; anything else answers None.
    PropertyInfo GetFieldByName(const char* name);
    // Sets one of the six enum fields (HomingAllegiance, JumpType, Type, UnitCollisionCheck,
    // ObstacleCollisionCheck, SpawnType) from text, letter case ignored, and answers true. An
    // unknown text stores 0, after a report except for SpawnType. Any other name answers false and
    // changes nothing.
    bool SetEnumByName(const char* name, const char* text);

    // Answers the raw value, which is -1 when the data gives none. Ask HasFuse before using it as
    // a time: a negative answer means there is no fuse, not a short one.
    float GetFuse() const { return mDef.mFuse; }
    // A fuse of 0 or more.
    bool HasFuse() const { return mDef.mFuse >= 0.0f; }
    // Differs from HasFuse only at exactly 0: a fuse of -1 answers false to both, 0 answers true
    // to HasFuse and false here, and 2.5 answers true to both. Choose this one where a fuse that
    // has no time to run must not count, for example before dividing by it.
    bool HasPositiveFuse() const { return mDef.mFuse > 0.0f; }
    // JumpRange when above 0, else Range.
    float GetJumpRange() const;
    // The width of the hit shape (the aim line's width): 0 without a thing block, DamageRadius when
    // the block has no points, else the spread of the points' y coordinates.
    float GetHitWidth() const;
    // The first effect of the list with that name, or null.
    EffectData* FindEffect(HashGuid name);
    // Sets Active on the effect of that name, when there is one.
    void ActivateEffect(HashGuid name);

    // Creates the thing block when it is missing, with its defaults.
    void InitDataPointers();
    // Frees the thing block; a second call does nothing.
    void Release();
    // Makes this record an independent copy of `source`: every field and effect, the thing block
    // copied into this record's own (made first when this record was released).
    ProjectileData& Copy(const ProjectileData& source);
    // Copy that keeps this record's name, organization and parent name.
    ProjectileData& CopyFromParent(const ProjectileData& parent);

    // Reads an object into the thing block, created first when missing; keys not given keep their
    // values.
    static void ReadThing(const VBF_ReadContext& context, int32_t location, ThingData*& thing);
    // Reads the projectile file `path` (relative to the projectile folder) into `map`. A file that
    // cannot be opened ("ProjectileData %s Create Stream Had Errors.") or does not parse sets
    // ScriptManager::HasCrashed; a file whose root does not start with a "Projectiles" array sets
    // the option InvalidData. Either way nothing of the file is read.
    static void ReadFile(GameDataMap<ProjectileData>& map, std::string_view path);
    // Reads one record object into `record`, a fresh record; `index` is its place in the file. Keys
    // are matched by their FNV-1a hash alone; a key the record lacks is reported ("Unknown
    // ProjectileData attribute: %s in %s") and skipped.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, ProjectileData& record, int32_t index,
                           GameDataMap<ProjectileData>& map);

    // One table serves all records, and it lives in the .cpp for the whole run of the program, so
    // the reference may be kept. Its rows describe fields and hold no record's values; a value is
    // reached by pairing the table with the address of a Def, as GetFieldByName does with its own
    // mDef.
    static const FieldTable& GetFieldTable();

    // Open to direct reading and writing, with no range checks and no ties between fields. Fields
    // read as Degrees, such as ArcStart, SpinRate and SpawnArc, hold radians here: an ArcStart of
    // 90 in the data is about 1.5708 in memory, and their by-name column is plain Float, so no
    // conversion is asked for there. LaunchAngle, DetonateArcStart, DetonateArcEnd and
    // SpawnSnapToNearestAngle are Float rows and keep the number as written. Do not assign mThing
    // directly, as the block it held would be lost.
    Def mDef;
};

// The file level of a projectile file: checks the "Projectiles" array, reads each of its records
// and stores it in `map` under its name (a record of the same name is replaced and retired).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<ProjectileData>& map);

}  // namespace vel
