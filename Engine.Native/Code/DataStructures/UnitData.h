#pragma once
// UnitData: the definition of one kind of unit: its thing block (ThingData), life block
// (LifeData), move-AI record (MoveAIData) and the unit block of movement, turning, collision,
// allegiance, immunity, effect, magnetism and path-finding settings (mDef).
//
// Records come from the "*.sjson" files of the unit folder, each holding an array of records under
// "Units"; a record may start as a copy of an earlier record ("InheritFrom") and then overrides
// only the keys it gives, inside its "Thing", "Life" and "MoveAI" objects too. The registry owns
// the records it reads (GameDataManager::sUnitDataMap); every unit owns a private copy
// (CopyFrom), so changes by name touch only that unit. A record owns its three sub-records, never
// shares them, and keeps them (copying into them) for its whole life unless released.
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class MoveAIData;
struct FieldTable;
struct VBF_ReadContext;

// Every field's data key is its name except StopMoveOnContact's, which data files give by its hash
// alone (see FieldTable.h for the columns). Rotation speeds are given in degrees per second and
// held in radians per second. The three effect-damage fields are set by name only.
#define VEL_UNIT_DATA_FIELDS(X)                                                                                \
    X(Life, "Life", LifeData*, nullptr, Custom, None, Count)                                                   \
    X(Thing, "Thing", ThingData*, nullptr, Custom, None, Count)                                                \
    X(MoveAI, "MoveAI", MoveAIData*, nullptr, Custom, None, Count)                                             \
    X(DebugDraw, "DebugDraw", bool, true, Bool, Bool, Count)                                                   \
    X(PlayerControlled, "PlayerControlled", bool, false, Bool, Bool, Count)                                    \
    X(DisplayInEditor, "DisplayInEditor", bool, true, Bool, Bool, Count)                                       \
    X(MoveGraphic, "MoveGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(StartGraphic, "StartGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                       \
    X(StopGraphic, "StopGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(FinishMoveAnimationOnIdle, "FinishMoveAnimationOnIdle", bool, true, Bool, Bool, Count)                   \
    X(CanMove, "CanMove", bool, true, Bool, Bool, Count)                                                       \
    X(CanAttack, "CanAttack", bool, true, Bool, Bool, Count)                                                   \
    X(Speed, "Speed", float, 0.0f, Float, Float, Count)                                                        \
    X(CanOnlyMoveForward, "CanOnlyMoveForward", bool, false, Bool, Bool, Count)                                \
    X(HaltOnSlowMovement, "HaltOnSlowMovement", bool, true, Bool, Bool, Count)                                 \
    X(TouchdownVelocityRetention, "TouchdownVelocityRetention", float, 0.0f, Float, Float, Count)              \
    X(CanVelocityBeAbsorbed, "CanVelocityBeAbsorbed", bool, true, Bool, Bool, Count)                           \
    X(RotationSpeed, "RotationSpeed", float, 99999.0f, Degrees, Float, Count)                                  \
    X(CosmeticRotationSpeed, "CosmeticRotationSpeed", float, 99999.0f, Degrees, Float, Count)                  \
    X(SlowEffectModifier, "SlowEffectModifier", float, 1.0f, Float, Float, Count)                              \
    X(StunBreakModifier, "StunBreakModifier", float, 1.0f, Float, Float, Count)                                \
    X(CharmBreakModifier, "CharmBreakModifier", float, 1.0f, Float, Float, Count)                              \
    X(CollideWithObstacles, "CollideWithObstacles", bool, true, Bool, Bool, Count)                             \
    X(CollideWithUnits, "CollideWithUnits", bool, true, Bool, Bool, Count)                                     \
    X(StopMoveOnContact, HashedKey{0x8C456712u}, bool, true, Bool, None, Count)                                \
    X(BackpedalSpeedModifier, "BackpedalSpeedModifier", float, 0.0f, Float, Float, Count)                      \
    X(DefaultAngle, "DefaultAngle", float, 0.0f, Float, Float, Count)                                          \
    X(RandomDefaultAngle, "RandomDefaultAngle", bool, false, Bool, Bool, Count)                                \
    X(PriorityWeapon, "PriorityWeapon", HashGuid, HashGuid(), IdOrNull, StringId, Weapon)                      \
    X(BlockAllEffects, "BlockAllEffects", bool, false, Bool, Bool, Count)                                      \
    X(ImmuneToStun, "ImmuneToStun", bool, false, Bool, Bool, Count)                                            \
    X(ImmuneToDoTs, "ImmuneToDoTs", bool, false, Bool, Bool, Count)                                            \
    X(ImmuneToCharm, "ImmuneToCharm", bool, false, Bool, Bool, Count)                                          \
    X(TraitorsTreatAsFriendly, "TraitorsTreatAsFriendly", bool, false, Bool, Bool, Count)                      \
    X(NoAllegiance, "NoAllegiance", bool, false, Bool, Bool, Count)                                            \
    X(FriendlyToPlayer, "FriendlyToPlayer", bool, false, Bool, Bool, Count)                                    \
    X(DamageOutputMultiplier, "DamageOutputMultiplier", float, 1.0f, Float, Float, Count)                      \
    X(ProjectileSpeedMultiplier, "ProjectileSpeedMultiplier", float, 1.0f, Float, Float, Count)                \
    X(EffectDamageMultiplierName, "EffectDamageMultiplierName", HashGuid, HashGuid(), None, StringId, Count)   \
    X(EffectDamageMultiplierMinRequired, "EffectDamageMultiplierMinRequired", int32_t, 0, None, Int32, Count)  \
    X(EffectDamageMultiplier, "EffectDamageMultiplier", float, 0.0f, None, Float, Count)                       \
    X(IgnoreTargetCollision, "IgnoreTargetCollision", bool, true, Bool, Bool, Count)                           \
    X(RagDollOnDeath, "RagDollOnDeath", bool, true, Bool, Bool, Count)                                         \
    X(Magnetism, "Magnetism", float, 0.0f, Float, Float, Count)                                                \
    X(MagnetismFx, "MagnetismFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(MaxUseZ, "MaxUseZ", float, 2.0f, Float, Float, Count)                                                    \
    X(MaxCollisionZ, "MaxCollisionZ", float, 150.0f, Float, Float, Count)                                      \
    X(AutoLockable, "AutoLockable", bool, true, Bool, Bool, Count)                                             \
    X(AllDamageAffects, "AllDamageAffects", bool, false, Bool, Bool, Count)                                    \
    X(PathfindersPreferAvoid, "PathfindersPreferAvoid", bool, false, Bool, Bool, Count)                        \
    X(PathfindersPreferAvoidBuffer, "PathfindersPreferAvoidBuffer", float, 0.0f, Float, Float, Count)          \
    X(PathfindersPreferAvoidOverrideOffset, "PathfindersPreferAvoidOverrideOffset", float, 0.0f, Float, Float, \
      Count)                                                                                                   \
    X(PathfindersPreferAvoidOverrideRadius, "PathfindersPreferAvoidOverrideRadius", float, 0.0f, Float, Float, \
      Count)                                                                                                   \
    X(BlockSpawns, "BlockSpawns", bool, false, Bool, Bool, Count)                                              \
    X(DangerDistance, "DangerDistance", float, 0.0f, Float, Float, Count)                                      \
    X(DangerDistanceVelocity, "DangerDistanceVelocity", float, 0.0f, Float, Float, Count)

class UnitData : public GameData
{
public:
    struct Def
    {
        VEL_UNIT_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // Defaults, with sub-records of their own defaults.
    explicit UnitData(HashGuid organization = HashGuid());
    UnitData(const UnitData& source);
    UnitData& operator=(const UnitData& source);
    ~UnitData() override;

    // The thing block, whose "Graphic" is the record's graphic; null after a release.
    ThingData* GetThingData() const override { return mDef.mThing; }
    LifeData* GetLifeData() const override { return mDef.mLife; }
    // "<name>UnitData".
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Unit; }
    // The 52 fields offered by name (exact text), then the base fields; anything else answers None.
    // The thing, life and move-AI blocks are not searched.
    PropertyInfo GetFieldByName(const char* name);
    // A unit has no enum field: always false, nothing changes.
    bool SetEnumFieldByName(const char* name, const char* text);
    // Appends the names the lookup offers, in declaration order; the vector is not emptied first.
    static void GetFieldNames(std::vector<const char*>& names);

    // Creates the sub-records that are missing, each with its defaults.
    void InitDataPointers();
    // Makes this record an independent copy of `source`, copying into its own sub-records (made
    // first when this record was released).
    UnitData& CopyFrom(const UnitData& source);
    // CopyFrom that keeps this record's name, organization, parent name and DisplayInEditor.
    UnitData& CopyFromParent(const UnitData& parent);
    // Frees the sub-records; a second call does nothing.
    void Release();

    // Read an object into the sub-record, created first when missing; keys not given keep their
    // values.
    static void ReadThing(const VBF_ReadContext& context, int32_t location, Def& def);
    static void ReadLife(const VBF_ReadContext& context, int32_t location, Def& def);
    static void ReadMoveAI(const VBF_ReadContext& context, int32_t location, Def& def);

    // Reads the unit file `path` (relative to the unit folder) into `map`. A file that cannot be
    // opened ("UnitData %s Create Stream Had Errors.") or does not parse sets
    // ScriptManager::HasCrashed; a file whose root does not start with a "Units" array sets the
    // option InvalidData. Either way nothing of the file is read.
    static void ReadFile(GameDataMap<UnitData>& map, std::string_view path);
    // Reads one record object into `record`, a fresh record; `index` is its place in the file.
    // Keys are matched by their FNV-1a hash alone; a key the record lacks is reported ("Unknown
    // UnitData attribute: %s in %s") and skipped.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, UnitData& record, int32_t index,
                           GameDataMap<UnitData>& map);

    static const FieldTable& GetFieldTable();

    Def mDef;
};

// The file level of a unit file: checks the "Units" array, reads each of its records and stores it
// in `map` under its name (a record of the same name is replaced and retired).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<UnitData>& map);

}  // namespace vel
