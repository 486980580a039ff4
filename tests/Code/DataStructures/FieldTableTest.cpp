// The field tables against the records' lists: what each offers by name, under which type and
// reference kind, and how keys find their rows.
#include "Code/DataStructures/FieldTable.h"

#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Name → (type, reference kind) of every row a table offers by name.
using Offered = std::map<std::string, std::pair<TypeId, GameDataType>>;

// The result is a map, so two offered rows with the same name collapse into one entry, the later
// row winning. Its size therefore counts distinct names, which is what the row-count test compares
// against.
Offered OfferedByName(const FieldTable& table)
{
    Offered offered;
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        const FieldInfo& row = table.mRows[i];
        // A row whose type is None still counts towards mCount and can be found by its key, but it
        // has no type to report and so is left out here. "StopMoveOnContact" in the unit table is
        // such a row.
        if (row.mReflectedType != TypeId::None)
            offered[row.mName] = {row.mReflectedType, row.mReference};
    }
    return offered;
}

// Adds one group of names sharing a type and a reference kind to the map being built up, so a test
// calls it once per group. A name listed in two groups silently takes the later group's pair, so
// keep the groups disjoint.
void Expect(Offered& expected, TypeId type, GameDataType reference, const std::vector<const char*>& names)
{
    for (const char* name : names)
        expected[name] = {type, reference};
}

// Pins two numbers per table, because either can change without the other. A new row that is read
// by key but not offered raises only the row count; giving an existing unoffered row a type raises
// only the offered count. Adding an ordinary named field means raising both.
TEST(FieldTableTest, RowCountsOfTheBlocks)
{
    struct Case
    {
        const char* mName;
        const FieldTable& mTable;
        uint32_t mRows;
        size_t mOffered;
    };
    // The last two numbers are total rows, then names offered. For the unit table 56 rows offer 52
    // names, so four rows are found by key alone; where both numbers agree, as with the 35 of the
    // interaction table, no row is held back.
    const Case cases[] = {
        {"thing", ThingData::GetFieldTable(), 89, 76},      {"unit", UnitData::GetFieldTable(), 56, 52},
        {"interaction", InteractData::GetFieldTable(), 35, 35}, {"life", LifeData::GetFieldTable(), 28, 26},
        {"move AI", MoveAIData::GetFieldTable(), 25, 25},
        {"projectile", ProjectileData::GetFieldTable(), 253, 244}, {"effect", EffectData::GetFieldTable(), 77, 77},
        {"weapon", WeaponData::GetFieldTable(), 255, 251},
    };
    for (const Case& c : cases)
    {
        // The checks are non-fatal and carry the table's label, so one run reports each table that
        // is off instead of stopping at the first.
        EXPECT_EQ(c.mTable.mCount, c.mRows) << c.mName;
        EXPECT_EQ(OfferedByName(c.mTable).size(), c.mOffered) << c.mName;
    }
}

// Builds the full expected map and compares it whole, so a missing name, an extra name, a changed
// type and a changed reference kind all fail. The groups hold 20, 39, 1, 2, 11 and 3 names, which
// add up to the 76 that the row-count test demands of this table.
TEST(FieldTableTest, TheThingTableOffersItsListedNames)
{
    // GameDataType::Count serves as the value for "refers to no other record". Rows of plain
    // values must carry it, since the reference kind is half of the compared pair.
    constexpr GameDataType kNone = GameDataType::Count;
    Offered expected;
    Expect(expected, TypeId::Bool, kNone,
           {"Invisible", "ImmuneToVacuum", "ImmuneToForce", "RotateGeometry", "MirrorGeometry", "CreatesShadows",
            "StopsLight", "StopsUnits", "StopsProjectiles", "AddColor", "CanBeOccluded", "CausesOcclusion",
            "DrawEmbeddedBehind", "DrawVfxOnTop", "UseBoundsForSortDrawArea", "UseScreenLocation",
            "AllowDrawableCache", "DieOnTouchdown", "SpeechCapable", "AmbientSoundDistanceCheck"});
    Expect(expected, TypeId::Float, kNone,
           {"GrannyModelVerticalMask", "ImpulsedFxCooldown", "Tallness", "RelativeExtentScale", "ExtentScale",
            "SortBoundsScale", "Radius", "SelectionRadius", "SelectionWidth", "SelectionHeight", "SelectionShiftY",
            "Scale", "OffsetZ", "OriginX", "OriginY", "Grip", "Gravity", "TerminalVelocity",
            "UpwardTerminalVelocity", "ExternalForceMultiplier", "Hue", "Saturation", "Value", "OcclusionWidth",
            "OcclusionHeight", "OcclusionOpacity", "OcclusionInterpolateDuration", "OcclusionAreaScalar",
            "OcclusionOutlineRed", "OcclusionOutlineGreen", "OcclusionOutlineBlue", "OcclusionOutlineThickness",
            "OcclusionOutlineOpacity", "OcclusionOutlineThreshold", "OcclusionOutlineDelay",
            "OcclusionOutlineFadeSpeed", "Ambient", "GrannyMaskAlpha", "GeometryScaleY"});
    Expect(expected, TypeId::Color, kNone, {"Color"});
    // Enum fields are offered as one-byte enums without naming the enum itself. Setting one from
    // text goes through SetEnumField, which the lookup test exercises with "MeshType".
    Expect(expected, TypeId::Enum8, kNone, {"SortMode", "MeshType"});
    // These share the StringId type with plain identifiers, and only the Animation kind marks them
    // as names of animation records. A row that loses its kind would still have the right type,
    // and this comparison is what catches it.
    Expect(expected, TypeId::StringId, GameDataType::Animation,
           {"Graphic", "ActiveGrannyAttachment", "GrannyModel", "ImpulsedFx", "FootstepFxL", "FootstepFxR",
            "OcclusionBaseAnim", "AttachedAnim", "OnTouchdownFxAnim", "TouchdownGraphic", "Light"});
    // Sounds differ from the other references in both halves of the pair: they have a type of
    // their own, SoundCue, as well as the Sound kind.
    Expect(expected, TypeId::SoundCue, GameDataType::Sound, {"AmbientSound", "FootstepSound", "TouchdownSound"});
    EXPECT_EQ(OfferedByName(ThingData::GetFieldTable()), expected);
}

// The 25 flags, 1 integer, 20 floats and 6 identifiers below make up the 52 offered names. Rows of
// the unit table that have no type must stay out of these lists, or the whole-map comparison
// fails.
TEST(FieldTableTest, TheUnitTableOffersItsListedNames)
{
    constexpr GameDataType kNone = GameDataType::Count;
    Offered expected;
    Expect(expected, TypeId::Bool, kNone,
           {"DebugDraw", "PlayerControlled", "DisplayInEditor", "FinishMoveAnimationOnIdle", "CanMove", "CanAttack",
            "CanOnlyMoveForward", "HaltOnSlowMovement", "CanVelocityBeAbsorbed", "CollideWithObstacles",
            "CollideWithUnits", "RandomDefaultAngle", "BlockAllEffects", "ImmuneToStun", "ImmuneToDoTs",
            "ImmuneToCharm", "TraitorsTreatAsFriendly", "NoAllegiance", "FriendlyToPlayer", "IgnoreTargetCollision",
            "RagDollOnDeath", "AutoLockable", "AllDamageAffects", "PathfindersPreferAvoid", "BlockSpawns"});
    // The only integer the unit table offers. Listing it among the floats with the multiplier it
    // belongs to would fail, because the type is compared as well as the name.
    Expect(expected, TypeId::Int32, kNone, {"EffectDamageMultiplierMinRequired"});
    Expect(expected, TypeId::Float, kNone,
           {"Speed", "TouchdownVelocityRetention", "RotationSpeed", "CosmeticRotationSpeed", "SlowEffectModifier",
            "StunBreakModifier", "CharmBreakModifier", "BackpedalSpeedModifier", "DefaultAngle",
            "DamageOutputMultiplier", "ProjectileSpeedMultiplier", "EffectDamageMultiplier", "Magnetism", "MaxUseZ",
            "MaxCollisionZ", "PathfindersPreferAvoidBuffer", "PathfindersPreferAvoidOverrideOffset",
            "PathfindersPreferAvoidOverrideRadius", "DangerDistance", "DangerDistanceVelocity"});
    // A StringId with no reference kind: it names something that is not looked up as a game data
    // record. The two groups after it have the same type and differ from it only in the kind.
    Expect(expected, TypeId::StringId, kNone, {"EffectDamageMultiplierName"});
    Expect(expected, TypeId::StringId, GameDataType::Animation,
           {"MoveGraphic", "StartGraphic", "StopGraphic", "MagnetismFx"});
    Expect(expected, TypeId::StringId, GameDataType::Weapon, {"PriorityWeapon"});
    EXPECT_EQ(OfferedByName(UnitData::GetFieldTable()), expected);
}

// The largest of the tables checked name by name. Numbered fields such as "RemoveControlOnCharge2"
// are separate rows with names of their own, not elements of one array, so adding another slot
// means adding another name here.
TEST(FieldTableTest, TheWeaponTableOffersItsListedNames)
{
    constexpr GameDataType kNone = GameDataType::Count;
    Offered expected;
    Expect(expected, TypeId::Bool, kNone,
           {"ConsumeClipOnRelease", "FizzleOldSpawns", "ChargeStartAnimationUseCharge",
            "ControlReleaseOnUncontrollable", "DefaultControl", "LoseControlOnRelease", "LoseControlIfNotCharging",
            "CancelChargeOnControlRemoved", "Enabled", "AllowFire", "FullClipRegen", "ClipRegenOnRelease",
            "ReloadOnRelease", "ReloadOnCreation", "RefreshProjectileOnFire", "TreatProjectilesAsUniqueVolleys",
            "DestroyTargetedObstacle", "RootOwnerWhileFiring", "BlockMoveInput", "IgnoreForceCooldown",
            "UseTargetAngle", "CancelAttachedProjectiles", "FireOnRelease", "EndRamWeaponOnRelease",
            "ForceMaxChargeRelease", "CancelChargeOnRelease", "ForceReleaseOnFail", "ForceReleaseOnSwap",
            "ForceReleaseOnFire", "ForceReleaseAllOnFire", "AllowExternalForceRelease",
            "AllowExternalForceReleaseIfAnyCharged", "TriggerTapIgnoresCooldown", "FullyAutomatic", "UseTurbo",
            "TurboReleaseOOM", "TurboReleaseOOMWaitForCharge", "TurboReleaseMaxCharge", "OnlyChargeOnce", "AutoLock",
            "AutoLockUseMouseOver", "AutoLockReLockOnFreshInput", "CanAutoLockFriends", "ManualAiming",
            "ManualAimingRequireValidLocation", "ShowFreeAimLine", "ShowFreeAimLineWhileFiring",
            "ShowFreeAimLineOnlyWhenLocked", "RotateTargetReticle", "LockTrigger", "LockTriggerForCharge",
            "LockTriggerForFireOnRelease", "LockTriggerTransferFromOnSwap", "RequestTriggerLockDuringReload",
            "AcceptTriggerLockRequests", "IgnoreTriggerLockDuringCooldown", "ClearFireRequestOnSwap",
            "ClearFireRequestOnChargeCancel", "AllowMultiFireRequest", "PriorityFireRequest",
            "BlockedByAllOtherFireRequest", "SilentImpact", "RandomFireAngle", "FireAtAttackTarget", "CancelMovement",
            "ChargeCancelMovement", "Strafe", "SetCompleteAngleOnCharge", "SetCompleteAngleOnFire",
            "SetTargetAngleOnRequest", "SetCompleteAngleOnPostFire", "IgnoreOwnerAttackDisabled", "CanCancelDisables",
            "CanCancelOwnDisables", "CanCancelRotateDisables", "CancelRamWeaponOnCharge", "BlinkDetonateAtOrigin",
            "BlinkDetonateAtEndpoint", "CanUseKeyboardAim", "RamReappliesVelocity", "CheckDanger"});
    // Two of these integers, "ChargeTimeFrames" and "DisableOwnerForDurationFrames", have float
    // partners without the suffix in the next group. Both members of such a pair are offered, and
    // each must keep its own type.
    Expect(expected, TypeId::Int32, kNone,
           {"ClipSize", "NumProjectiles", "ProjectileAngleResetCount", "NumProjectileWaves", "ChargeTimeFrames",
            "DisableOwnerForDurationFrames", "AimLineCountOverride"});
    Expect(expected, TypeId::Float, kNone,
           {"ControlWindow", "FailedToFireCooldownDuration", "FireFxOffset", "InitialCooldown", "Cooldown",
            "CooldownMin", "CooldownMax", "BelowMinChargeCooldown", "ClipRegenInterval", "ClipRegenIntervalReleased",
            "ReloadTime", "BonusProjectileChance", "ProjectileOffsetStartDistance", "ProjectileOffset",
            "ProjectileAngleStartOffset", "ProjectileAngleOffset", "ProjectileAngleOffsetMin",
            "ProjectileAngleOffsetMax", "ProjectileAngleOffsetScaleY", "ProjectileSpacing", "ProjectileInterval",
            "ProjectileIntervalStart", "AdditionalWaveDamageMultiplier", "AdditionalProjectileWaveChance",
            "ProjectileWaveInterval", "ActiveProjectileCap", "FiringArc", "Spread", "Scatter", "ScatterSubside",
            "ScatterCap", "BarrelLength", "FireOffsetX", "FireOffsetY", "InvulnerableImpactCheckOffset", "ChargeTime",
            "ChargeSoundFadeTime", "OnWeaponChargingSoundChance", "ChargeDamageMultiplier", "ChargeRangeMultiplier",
            "ChargeSpeedMultiplier", "ChargeRadiusMultiplier", "ChargeScaleMultiplier", "ChargeVelocityMultiplier",
            "PerfectChargeWindowDuration", "PerfectChargeDamageMultiplier", "PerfectChargeRangeMultiplier",
            "PerfectChargeSpeedMultiplier", "PerfectChargeRadiusMultiplier", "PerfectChargeVelocityMultiplier",
            "FullChargeSpread", "OutOfRangeSelfVelocity", "ChargeSelfVelocity", "SelfVelocity", "SelfVelocityCap",
            "SelfUpwardVelocity", "SelfUpwardVelocityCap", "SelfUpwardVelocityOnGround", "Duration",
            "DisableOwnerForDuration", "RootOwnerWhileFiringDuration", "DisableAttackForDuration", "ArsenalCooldown",
            "TriggerReleaseDisableDuration", "SpeedMultiplier", "MinChargeToFire", "ChargeRumbleLeft",
            "ChargeRumbleRight", "ScreenShakeSpeed", "WeaponRange", "MinRange", "AutoLockRange", "AutoLockArcDistance",
            "ManualAimingInitialOffset", "AimArcInterval", "AimLineWidthOverride", "TargetReticleOffset", "MinFireZ",
            "MaxFireZ", "MaxSelfVelocityZ", "DamageMultiplier", "ProjectileScaleMultiplier", "BlastRadiusMultiplier",
            "BlinkDuration", "BlinkSpeed", "BlinkEaseIn", "BlinkEaseOut", "BlinkMaxRange",
            "BlinkDetonateAtEndpointDelay", "BlinkDetonateOnInterval", "BlinkCameraLerpTime", "RamMinVelocity",
            "RamTotalDistance", "RamEndVelocity", "RamDistanceInterval", "FlashDuration",
            "CheckMovementReactionDistance", "TurboReleaseTime", "TurboReleaseTimeRequireRelease",
            "TurboLockTargetDistance", "AutoLockMouseRange", "AimLineDistanceOverride", "AimLineAngleOffsetOverride"});
    Expect(expected, TypeId::Enum8, kNone,
           {"Type", "ProjectileOffsetStart"});
    // Names of controls, obstacles and the like carry no reference kind here. Some of them also
    // name weapons, as "ForceReleaseWeaponOnFire" does by its wording, yet the table gives them no
    // Weapon kind, so do not move them to that group on the strength of their names.
    Expect(expected, TypeId::StringId, kNone,
           {"Control", "RemoveControlOnCharge", "RemoveControlOnCharge2", "RemoveControlOnCharge3",
            "RemoveControlOnCharge4", "RemoveControlOnCharge5", "RemoveControlOnFire", "RemoveControlOnFire2",
            "RemoveControlOnFire3", "RemoveControlOnFire4", "RemoveControlOnFire5", "AddControlOnFire",
            "AddControlOnFire2", "AddControlOnFire3", "AddControlOnChargeCancel", "AddControlOnChargeCancel2",
            "AddControlOnFireEnd", "RemoveAllControlSwaps", "FireFromObstacle", "FireToObstacle",
            "StoreChargeOnSwapFrom", "ForceReleaseWeaponOnFire", "ClearWeaponFireRequestOnFire", "AutoLockIgnore",
            "CancelledRamWeapon"});
    Expect(expected, TypeId::StringId, GameDataType::Animation,
           {"PreFireAnimation", "FireGraphic", "FireEndGraphic", "FailedToFireCooldownAnimation",
            "TriggerReleaseGraphic", "FireFx", "FireEndFx", "FireFx2", "UnblockedBlinkFx", "ClipStartFx",
            "ChargeStartAnimation", "ChargeFx", "ChargeStartFx", "MinChargeStartFx", "ChargeCancelGraphic",
            "ChargeFinishFx", "AimLineAnimation", "TargetReticleAnimation", "PostBlinkAnim"});
    // This group and the next split the references by the registry their value belongs to.
    // "IncludeInProjectileCap" is of kind Projectile while "IncludeWeaponInProjectileCap" is of
    // kind Weapon, so the near-identical names must not be swapped.
    Expect(expected, TypeId::StringId, GameDataType::Projectile,
           {"Projectile", "ProjectileToArm", "IncludeInProjectileCap", "ExcludeInProjectileCap",
            "LoseControlWithoutProjectile"});
    Expect(expected, TypeId::StringId, GameDataType::Weapon,
           {"IncludeWeaponInProjectileCap", "SwapOnRelease", "SwapOnFire", "AddOnFire"});
    Expect(expected, TypeId::SoundCue, GameDataType::Sound,
           {"FireSound", "ChargeSound", "ChargeFullSound", "OnWeaponChargingSound", "ChargeFinishSound"});
    EXPECT_EQ(OfferedByName(WeaponData::GetFieldTable()), expected);
}


// Covers the two ways into a table and keeps them apart: FindFieldByKey answers for keys of the
// data files, by hash or by text, and FindFieldByName for names offered to callers. A row may be
// reachable by one, by both or, as checked below, only by the other.
TEST(FieldTableTest, KeysFindTheirRows)
{
    const FieldTable& unit = UnitData::GetFieldTable();
    // A key known only by its hash is found by that hash, whatever its text, and never by text.
    const FieldInfo* byHash = FindFieldByKey(unit, "AhBjPV", KeyMatch::Hash);
    // A fatal check, because the next line reads through the pointer.
    ASSERT_NE(byHash, nullptr);
    EXPECT_STREQ(byHash->mName, "StopMoveOnContact");
    EXPECT_EQ(FindFieldByKey(unit, "AhBjPV", KeyMatch::Text), nullptr);
    // The row's own name is not its key. Searching the keys for that name finds nothing, even
    // though the row exists and carries exactly this name.
    EXPECT_EQ(FindFieldByKey(unit, "StopMoveOnContact", KeyMatch::Hash), nullptr);
    EXPECT_EQ(FindFieldByName(unit, "StopMoveOnContact"), nullptr) << "not offered by name";
    // Fields that no data key sets are offered by name only.
    EXPECT_EQ(FindFieldByKey(unit, "EffectDamageMultiplier", KeyMatch::Hash), nullptr);
    // The mirror image of the row above: "EffectDamageMultiplier" has no key but has a type, so
    // the lookup by name is its sole way in of the two tried here.
    EXPECT_NE(FindFieldByName(unit, "EffectDamageMultiplier"), nullptr);
    // Custom rows are found for the record's own reader.
    const FieldInfo* thing = FindFieldByKey(unit, "Thing", KeyMatch::Hash);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->mReader, FieldReader::Custom);
    // The offered name is "Speed"; a difference in case alone is enough to miss it.
    EXPECT_EQ(FindFieldByName(unit, "speed"), nullptr) << "names compare exactly";
    // A null name is a permitted argument and gives a null result, so callers of the lookup by
    // name need not test for it first.
    EXPECT_EQ(FindFieldByName(unit, nullptr), nullptr);
}

// A table is shared by all records of its kind, so a row can remember where a field lies within a
// block but not where one particular block is. Two separate records show that the answer follows
// the pointer passed in.
TEST(FieldTableTest, LookupsAnswerAddressesInTheBlockPassed)
{
    ThingData first;
    ThingData second;
    const FieldTable& table = ThingData::GetFieldTable();
    // The pointer must be to the mDef block that the table describes, not to the record around it,
    // since the field's position is counted from there.
    PropertyInfo a = LookUpField(table, "Graphic", &first.mDef);
    PropertyInfo b = LookUpField(table, "Graphic", &second.mDef);
    EXPECT_EQ(a.mAddress, &first.mDef.mGraphic);
    EXPECT_EQ(b.mAddress, &second.mDef.mGraphic);
    // This third lookup returns to the first block after the second was used. If a row kept the
    // last address in place of an offset, the answer here would point into the second record.
    EXPECT_EQ(LookUpField(table, "Graphic", &first.mDef).mAddress, &first.mDef.mGraphic) << "once the offset is known";
    // "GrannyTexture" is not among the offered names. The miss still yields a PropertyInfo, whose
    // data type equals that of the real "Graphic" field, so test mType or mAddress to tell a miss
    // from a hit and never mDataType.
    PropertyInfo missing = LookUpField(table, "GrannyTexture", &first.mDef);
    EXPECT_EQ(missing.mType, TypeId::None);
    EXPECT_EQ(missing.mAddress, nullptr);
    EXPECT_FALSE(missing.mIsDataReference);
    EXPECT_EQ(missing.mDataType, GameDataType::Animation) << "the default answer";

    // The lowercase text "mesh" selects MeshType::Mesh, so the text matched is not the
    // enumerator's spelling in the code.
    EXPECT_TRUE(SetEnumField(table, "MeshType", "mesh", &first.mDef));
    EXPECT_EQ(first.mDef.mMeshType, MeshType::Mesh);
    // "Tallness" is an offered name, but a float. The setter refuses it for its type, so false
    // does not necessarily mean that the name is unknown.
    EXPECT_FALSE(SetEnumField(table, "Tallness", "mesh", &first.mDef));
}

}  // namespace
}  // namespace vel
