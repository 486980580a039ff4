/*
 * Builds projectile records from data files and hands out, copies and changes their fields. One
 * field table, expanded from the header's row list, serves both the key reading and the lookup by
 * name; only the thing block, the effects and the clearing of effects have reading code of their
 * own here. File-level calls go to the shared record reader, while ReadRecord gives it a callback
 * that fills the record key by key. Construction, Copy and Release keep one rule between them: a
 * thing block belongs to a single record.
 */
#include "Code/DataStructures/ProjectileData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>

namespace vel
{

template <>
struct RecordFileTraits<ProjectileData>
{
    static constexpr RecordFileLabels kLabels = {kResourceProjectiles, "Projectiles", "ProjectileData", "ProjectileData",
                                                 "[SyntaxError][ProjectileData]  ",
                                                 "projectileDataMap.count( projectileData->mName ) == 0", true};

    static std::string StreamErrorName(std::string_view path) { return std::string(path); }
};

namespace
{
using ProjectileReader = RecordFileReader<ProjectileData>;

// A name's position is its enumerator's value ("LOB" stands fourth, and LOB is 3), so these arrays
// must keep the order of their enums.
constexpr const char* kProjectileTypeNames[] = {"STRAIGHT", "HOMING", "BEAM", "LOB", "ARC", "INSTANT"};
constexpr const char* kAllegianceNames[] = {"ENEMIES", "FRIENDS", "NEUTRAL", "PLAYER", "ANY"};
constexpr const char* kJumpTypeNames[] = {"UNIT_ONLY", "OBSTACLE_ONLY", "UNIT_PREFERENCE"};
constexpr const char* kCollisionCheckNames[] = {"Bounding",       "Polygon",              "CirclePolygon",
                                                "PointInPolygon", "PolygonContainsPoint", "CircleCircle"};

VEL_DEFINE_FIELD_TABLE(kProjectileTable, ProjectileData::Def, VEL_PROJECTILE_DATA_FIELDS)
static_assert(KeysAreFree(kProjectileTableRows::kIndex, {VEL_RECORD_BASE_KEYS, "Effect", "ClearEffects"}),
              "a projectile field has the hash of a key the projectile reader handles itself");

// The effect replaces every entry of its name, or joins the list when none has it.
void MergeEffect(const EffectData& effect, std::vector<EffectData>& effects)
{
    bool replaced = false;
    for (EffectData& entry : effects)
    {
        if (entry.mName == effect.mName)
        {
            // The loop goes on after a match: with entries A, B, A, a new A overwrites both and
            // the list stays at three.
            entry = effect;
            replaced = true;
        }
    }
    if (!replaced)
        effects.push_back(effect);
}

void ReadEffect(const VBF_ReadContext& context, int32_t location, std::vector<EffectData>& effects)
{
    // Reading starts from a fresh effect, not from the entry of the same name, so a replaced
    // entry's old values do not carry over.
    EffectData effect;
    VBF_Deserialize(context, location, effect);
    MergeEffect(effect, effects);
}

// An array of effect objects or one object; an item that is no object is reported and skipped,
// and a value of any other kind changes nothing.
void ReadEffects(const VBF_ReadContext& context, int32_t location, std::vector<EffectData>& effects)
{
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::Array:
    {
        int count = ConfigData::ArraySize(context.pData, location);
        for (int i = 0; i < count; ++i)
        {
            int32_t item = ConfigData::ArrayItem(context.pData, location, i);
            if (ConfigData::Type(context.pData, item) == ConfigDataType::Object)
                ReadEffect(context, item, effects);
            else
                ReportNotAnObject(context, item);
        }
        break;
    }
    case ConfigDataType::Object:
        ReadEffect(context, location, effects);
        break;
    default:
        break;
    }
}
}  // namespace

const EnumInfo EnumNames<ProjectileType>::kInfo = MakeEnumInfo("ProjectileData", kProjectileTypeNames);
const EnumInfo EnumNames<ProjectileAllegiance>::kInfo = MakeEnumInfo("ProjectileData", kAllegianceNames);
const EnumInfo EnumNames<ProjectileJumpType>::kInfo = MakeEnumInfo("ProjectileData", kJumpTypeNames);
const EnumInfo EnumNames<CollisionCheckType>::kInfo = MakeEnumInfo("ProjectileData", kCollisionCheckNames);

ProjectileData::ProjectileData(HashGuid organization)
{
    mOrganization = organization;
    InitDataPointers();
}

// The thing pointer starts null and Copy gives this record its own block. A memberwise copy would
// leave two records freeing the same one.
ProjectileData::ProjectileData(const ProjectileData& source) : GameData()
{
    Copy(source);
}

ProjectileData& ProjectileData::operator=(const ProjectileData& source)
{
    return Copy(source);
}

ProjectileData::~ProjectileData()
{
    Release();
}

std::string ProjectileData::GetDebugName() const
{
    return std::string(mName.c_str()) + "ProjectileData";
}

PropertyInfo ProjectileData::GetFieldByName(const char* name)
{
    PropertyInfo info = GetTableFieldByName(kProjectileTable, &mDef, name);
    // The spawn names' rows say Unknown: they name records of whichever kind SpawnType holds now.
    if (info.mIsDataReference && info.mDataType == GameDataType::Unknown)
        info.mDataType = mDef.mSpawnType;
    // The kind is settled at the time of this call: with SpawnType Projectile, SpawnOnDeath
    // answers Projectile, and a later change of SpawnType does not reach an answer already given.
    return info;
}

bool ProjectileData::SetEnumByName(const char* name, const char* text)
{
    return SetEnumField(kProjectileTable, name, text, &mDef);
}

float ProjectileData::GetJumpRange() const
{
    // An explicit 0 counts as not given: JumpRange 0 with Range 600 answers 600.
    return mDef.mJumpRange > 0.0f ? mDef.mJumpRange : mDef.mRange;
}

float ProjectileData::GetHitWidth() const
{
    if (mDef.mThing == nullptr)
        return 0.0f;
    const std::vector<Vector2>& points = mDef.mThing->mDef.mPoints;
    if (points.empty())
        return mDef.mDamageRadius;
    // For y values -20, 10 and 35 the width is 55; a single point gives 0, not DamageRadius. The
    // empty check has to come first, because an empty list has no element to dereference.
    auto [lowest, highest] = std::minmax_element(points.begin(), points.end(),
                                                 [](const Vector2& a, const Vector2& b) { return a.y < b.y; });
    return std::fabs(highest->y - lowest->y);
}

EffectData* ProjectileData::FindEffect(HashGuid name)
{
    auto found = std::find_if(mDef.mEffects.begin(), mDef.mEffects.end(),
                              [name](const EffectData& effect) { return effect.mName == name; });
    // Points into the list, so adding or clearing effects, or copying over the record, can leave
    // it dangling.
    return found != mDef.mEffects.end() ? &*found : nullptr;
}

void ProjectileData::ActivateEffect(HashGuid name)
{
    EffectData* effect = FindEffect(name);
    if (effect != nullptr)
        effect->mDef.mActive = true;
}

void ProjectileData::InitDataPointers()
{
    if (mDef.mThing == nullptr)
        mDef.mThing = VEL_NEW(ThingData);
}

void ProjectileData::Release()
{
    // Nulling the pointer is what lets InitDataPointers make a new block later.
    VEL_DELETE(mDef.mThing);
    mDef.mThing = nullptr;
}

ProjectileData& ProjectileData::Copy(const ProjectileData& source)
{
    if (&source == this)
        return *this;
    GameData::operator=(source);
    // A released record gets its thing block back before it is copied into.
    InitDataPointers();
    // The assignment of all fields below also overwrites the pointer with the source's. Putting
    // the saved one back keeps this record's block from leaking and the source's from being freed
    // twice.
    ThingData* thing = mDef.mThing;
    mDef = source.mDef;
    mDef.mThing = thing;
    // A released source has no thing block to give: this record's takes the defaults.
    if (thing != nullptr)
        thing->Copy(source.mDef.mThing != nullptr ? *source.mDef.mThing : ThingData());
    return *this;
}

ProjectileData& ProjectileData::CopyFromParent(const ProjectileData& parent)
{
    // Takes only the base part of the record, because Copy overwrites it with the parent's before
    // it is put back.
    const GameData identity = *this;
    Copy(parent);
    GameData::operator=(identity);
    return *this;
}

void ProjectileData::ReadThing(const VBF_ReadContext& context, int32_t location, ThingData*& thing)
{
    // The pointer is taken by reference, so a block made here becomes the record's own.
    if (thing == nullptr)
        thing = VEL_NEW(ThingData);
    if (thing != nullptr)
        thing->ReadProperties(context, location);
}

void ProjectileData::ReadFile(GameDataMap<ProjectileData>& map, std::string_view path)
{
    ProjectileReader::ReadFile(map, path);
}

void ProjectileData::ReadRecord(const VBF_ReadContext& context, int32_t location, ProjectileData& record, int32_t,
                                GameDataMap<ProjectileData>& map)
{
    // Answering true marks the key as dealt with here; false hands it back to the reader.
    ProjectileReader::ReadRecord(context, location, record, map, kProjectileTable, [&](const char* key, int32_t value) {
        switch (HashStringFnv1a(key))
        {
        case HashStringFnv1a("Thing"):
            ReadThing(context, value, record.mDef.mThing);
            return true;
        case HashStringFnv1a("Effects"):
        case HashStringFnv1a("Effect"):
            ReadEffects(context, value, record.mDef.mEffects);
            return true;
        case HashStringFnv1a("ClearEffects"):
        {
            // Where it stands in the key order decides which effects it drops.
            bool clear = false;
            // With A inherited, "Effects" giving B and then "ClearEffects" leaves nothing; in the
            // other order B remains.
            VBF_Deserialize(context, value, clear);
            if (clear)
                record.mDef.mEffects.clear();
            return true;
        }
        default:
            return false;
        }
    });
}

const FieldTable& ProjectileData::GetFieldTable()
{
    return kProjectileTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<ProjectileData>& map)
{
    RecordFileReader<ProjectileData>::ReadRoot(context, root, map);
}

}  // namespace vel
