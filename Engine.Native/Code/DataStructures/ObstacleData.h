#pragma once
// ObstacleData: the definition of one kind of obstacle, the static or movable objects of a map: its
// thing block (look, size, physics, occlusion, sounds, interaction), its life block, and its own
// collision, reaction, vacuum and magnetism settings.
//
// Records come from the "*.sjson" files of the obstacle folder, each holding an array of records
// under "Obstacles"; a record may start as a copy of an earlier one ("InheritFrom") and then
// overrides only the keys it gives, inside its "Thing" and "Life" objects too, but keeps its own
// DisplayInEditor. A visible obstacle that is also a light is reported and kept. The registry
// owns the records it reads (GameDataManager::sObstacleDataMap); every obstacle owns a deep copy.
// Between construction and release a record always has both blocks, which belong to it alone.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vel
{

class ThingData;
struct FieldTable;
struct LifeData;
struct VBF_ReadContext;

// Every field's data key is its name (see FieldTable.h for the columns); CollisionDamagePerVelocity
// and CollisionDamage have none and are set by name only.
#define VEL_OBSTACLE_DATA_FIELDS(X)                                                                             \
    X(Thing, "Thing", ThingData*, nullptr, Custom, None, Count)                                                 \
    X(Life, "Life", LifeData*, nullptr, Custom, None, Count)                                                    \
    X(DisplayInEditor, "DisplayInEditor", bool, true, Bool, Bool, Count)                                        \
    X(RequiresUsable, "RequiresUsable", bool, false, Bool, Bool, Count)                                         \
    X(AutoLockable, "AutoLockable", bool, false, Bool, Bool, Count)                                             \
    X(AllowStoppingImpacts, "AllowStoppingImpacts", bool, true, Bool, Bool, Count)                              \
    X(NeedsLife, "NeedsLife", bool, true, Bool, Bool, Count)                                                    \
    X(ReflectLobProjectiles, "ReflectLobProjectiles", bool, true, Bool, Bool, Count)                            \
    X(CollidesWithObstacles, "CollidesWithObstacles", bool, true, Bool, Bool, Count)                            \
    X(UseCollisionShift, "UseCollisionShift", bool, true, Bool, Bool, Count)                                    \
    X(Reflection, "Reflection", float, 0.0f, Float, Float, Count)                                               \
    X(MaxUpwardVelocityToCollide, "MaxUpwardVelocityToCollide", float, 0.0f, Float, Float, Count)               \
    X(CollisionBounce, "CollisionBounce", float, 0.0f, Float, Float, Count)                                     \
    X(CollisionBounceRequiredVelocity, "CollisionBounceRequiredVelocity", float, 0.0f, Float, Float, Count)     \
    X(CollisionVelocityRetention, "CollisionVelocityRetention", float, 1.0f, Float, Float, Count)               \
    X(VelocityAbsorbtionFraction, "VelocityAbsorbtionFraction", float, 0.0f, Float, Float, Count)               \
    X(CollisionReactionRequiredVelocity, "CollisionReactionRequiredVelocity", float, 0.0f, Float, Float, Count) \
    X(CollisionDamagePerVelocity, "CollisionDamagePerVelocity", float, 0.0f, None, Float, Count)                \
    X(CollisionDamage, "CollisionDamage", float, 0.0f, None, Float, Count)                                      \
    X(CollisionKnockback, "CollisionKnockback", float, 0.0f, Float, Float, Count)                               \
    X(CollisionKnockbackCap, "CollisionKnockbackCap", float, 0.0f, Float, Float, Count)                         \
    X(CollisionFx, "CollisionFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                          \
    X(CollisionReactionFx, "CollisionReactionFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)          \
    X(CollisionAnimation, "CollisionAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)            \
    X(CollisionEndedAnimation, "CollisionEndedAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation)  \
    X(CollisionAlphaOutDuration, "CollisionAlphaOutDuration", float, 0.0f, Float, Float, Count)                 \
    X(CollisionEndedAlphaInDuration, "CollisionEndedAlphaInDuration", float, 0.0f, Float, Float, Count)         \
    X(CollisionSound, "CollisionSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)               \
    X(MaxCollisionZ, "MaxCollisionZ", float, 150.0f, Float, Float, Count)                                       \
    X(VacuumStrength, "VacuumStrength", float, 0.0f, Float, Float, Count)                                       \
    X(VacuumDistance, "VacuumDistance", float, 0.0f, Float, Float, Count)                                       \
    X(Magnetism, "Magnetism", float, 0.0f, Float, Float, Count)                                                 \
    X(MagnetismWhileBlocked, "MagnetismWhileBlocked", float, 0.0f, Float, Float, Count)                         \
    X(MagnetismWhileBlockedDistance, "MagnetismWhileBlockedDistance", float, 2000.0f, Float, Float, Count)      \
    X(MagnetismWhileBlockedDistanceMin, "MagnetismWhileBlockedDistanceMin", float, 100.0f, Float, Float, Count) \
    X(MagnetismSpeedMin, "MagnetismSpeedMin", float, 75.0f, Float, Float, Count)                                \
    X(MagnetismSpeedMax, "MagnetismSpeedMax", float, 700.0f, Float, Float, Count)                               \
    X(MaxMagnetismZ, "MaxMagnetismZ", float, 20.0f, Float, Float, Count)                                        \
    X(CheckUseAnimation, "CheckUseAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Count)                  \
    X(CheckUseGroup, "CheckUseGroup", HashGuid, HashGuid(), IdOrNull, StringId, Count)

class ObstacleData : public GameData
{
public:
    struct Def
    {
        VEL_OBSTACLE_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // Defaults, with blocks of their own defaults.
    explicit ObstacleData(HashGuid organization = HashGuid());
    ObstacleData(const ObstacleData& source);
    ObstacleData& operator=(const ObstacleData& source);
    ~ObstacleData() override;

    // The thing block, whose "Graphic" is the record's graphic; null after a release.
    ThingData* GetThingData() const override { return mDef.mThing; }
    LifeData* GetLifeData() const override { return mDef.mLife; }
    // "<name>ObstacleData".
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Obstacle; }

    // The 38 obstacle fields by name (exact text), then the base fields; anything else, the blocks'
    // fields included, answers None.
    PropertyInfo GetFieldByName(const char* name);
    // An obstacle has no enum field: always false, nothing changes.
    bool SetEnumByName(const char* name, const char* text);

    // Creates the blocks that are missing, each with its defaults.
    void InitDataPointers();
    // Frees the life block, then the thing block; a second call does nothing.
    void Release();
    // Makes this record an independent copy of `source`, copying into its own blocks (made first
    // when this record was released).
    ObstacleData& Copy(const ObstacleData& source);
    // Copy that keeps this record's name, organization, parent name and DisplayInEditor.
    ObstacleData& CopyFromParent(const ObstacleData& parent);

    // Read an object into the block, created first when missing; keys not given keep their values.
    static void ReadThing(const VBF_ReadContext& context, int32_t location, ThingData*& thing);
    static void ReadLife(const VBF_ReadContext& context, int32_t location, LifeData*& life);
    // Reads the obstacle file `path` (relative to the obstacle folder) into `map`. A file that cannot
    // be opened ("ObstacleData %s Create Stream Had Errors.") or does not parse sets
    // ScriptManager::HasCrashed; a file whose root does not start with an "Obstacles" array sets the
    // option InvalidData. Either way nothing of the file is read.
    static void ReadFile(GameDataMap<ObstacleData>& map, std::string_view path);
    // Reads one record object into `record`, a fresh record; `index` is its place in the file. Keys
    // are matched by their FNV-1a hash alone; a key the record lacks is reported ("Unknown
    // ObstacleData attribute: %s in %s") and skipped.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, ObstacleData& record, int32_t index,
                           GameDataMap<ObstacleData>& map);

    static const FieldTable& GetFieldTable();

    Def mDef;
};

// The file level of an obstacle file: checks the "Obstacles" array, reads each of its records and
// stores it in `map` under its name (a record of the same name is replaced and retired).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<ObstacleData>& map);

}  // namespace vel
