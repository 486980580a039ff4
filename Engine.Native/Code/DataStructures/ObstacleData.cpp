#include "Code/DataStructures/ObstacleData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Memory.h"

namespace vel
{

// The syntax report has one blank after the label, unlike the other kinds'.
template <>
struct RecordFileTraits<ObstacleData>
{
    static constexpr RecordFileLabels kLabels = {kResourceObstacles,
                                                 "Obstacles",
                                                 "ObstacleData",
                                                 "ObstacleData",
                                                 "[SyntaxError][ObstacleData] ",
                                                 "obstacleDataMap.count( obstacleData->mName ) == 0",
                                                 true};

    static std::string StreamErrorName(std::string_view path) { return std::string(path); }
};

namespace
{
using ObstacleReader = RecordFileReader<ObstacleData>;

VEL_DEFINE_FIELD_TABLE(kObstacleTable, ObstacleData::Def, VEL_OBSTACLE_DATA_FIELDS)
static_assert(KeysAreFree(kObstacleTableRows::kIndex, {VEL_RECORD_BASE_KEYS}), "an obstacle field has the hash of a base key");

// A light is drawn by the light system: an obstacle that is one must not be drawn as well.
void CheckVisibleLight(const ObstacleData* obstacleData)
{
    if (obstacleData->GetThingData() == nullptr)
        return;
    VEL_ASSERT_MSG(obstacleData->GetThingData()->mDef.mLight.empty() || obstacleData->GetThingData()->mDef.mInvisible,
                   "%s cannot both be a light and a regular visible asset", obstacleData->mName.c_str());
}
}  // namespace

ObstacleData::ObstacleData(HashGuid organization)
{
    mOrganization = organization;
    InitDataPointers();
}

ObstacleData::ObstacleData(const ObstacleData& source) : GameData()
{
    Copy(source);
}

ObstacleData& ObstacleData::operator=(const ObstacleData& source)
{
    return Copy(source);
}

ObstacleData::~ObstacleData()
{
    Release();
}

std::string ObstacleData::GetDebugName() const
{
    return std::string(mName.c_str()) + "ObstacleData";
}

PropertyInfo ObstacleData::GetFieldByName(const char* name)
{
    return GetTableFieldByName(kObstacleTable, &mDef, name);
}

bool ObstacleData::SetEnumByName(const char*, const char*)
{
    return false;
}

void ObstacleData::InitDataPointers()
{
    if (mDef.mThing == nullptr)
        mDef.mThing = VEL_NEW(ThingData);
    if (mDef.mLife == nullptr)
        mDef.mLife = VEL_NEW(LifeData);
}

void ObstacleData::Release()
{
    VEL_DELETE(mDef.mLife);
    mDef.mLife = nullptr;
    VEL_DELETE(mDef.mThing);
    mDef.mThing = nullptr;
}

ObstacleData& ObstacleData::Copy(const ObstacleData& source)
{
    if (&source == this)
        return *this;
    GameData::operator=(source);
    // A released record gets its blocks back before they are copied into.
    InitDataPointers();
    ThingData* thing = mDef.mThing;
    LifeData* life = mDef.mLife;
    mDef = source.mDef;
    mDef.mThing = thing;
    mDef.mLife = life;
    // A released source has no blocks to give: this record's take their defaults.
    if (thing != nullptr)
        thing->Copy(source.mDef.mThing != nullptr ? *source.mDef.mThing : ThingData());
    if (life != nullptr)
        *life = source.mDef.mLife != nullptr ? *source.mDef.mLife : LifeData();
    return *this;
}

ObstacleData& ObstacleData::CopyFromParent(const ObstacleData& parent)
{
    const GameData identity = *this;
    bool displayInEditor = mDef.mDisplayInEditor;
    Copy(parent);
    GameData::operator=(identity);
    mDef.mDisplayInEditor = displayInEditor;
    return *this;
}

void ObstacleData::ReadThing(const VBF_ReadContext& context, int32_t location, ThingData*& thing)
{
    if (thing == nullptr)
        thing = VEL_NEW(ThingData);
    if (thing != nullptr)
        thing->ReadProperties(context, location);
}

void ObstacleData::ReadLife(const VBF_ReadContext& context, int32_t location, LifeData*& life)
{
    if (life == nullptr)
        life = VEL_NEW(LifeData);
    if (life != nullptr)
        VBF_Deserialize(context, location, *life);
}

void ObstacleData::ReadFile(GameDataMap<ObstacleData>& map, std::string_view path)
{
    ObstacleReader::ReadFile(map, path);
}

void ObstacleData::ReadRecord(const VBF_ReadContext& context, int32_t location, ObstacleData& record, int32_t,
                              GameDataMap<ObstacleData>& map)
{
    ObstacleReader::ReadRecord(context, location, record, map, kObstacleTable, [&](const char* key, int32_t value) {
        switch (HashStringFnv1a(key))
        {
        case HashStringFnv1a("Thing"):
            ReadThing(context, value, record.mDef.mThing);
            return true;
        case HashStringFnv1a("Life"):
            ReadLife(context, value, record.mDef.mLife);
            return true;
        default:
            return false;
        }
    });
    CheckVisibleLight(&record);
}

const FieldTable& ObstacleData::GetFieldTable()
{
    return kObstacleTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<ObstacleData>& map)
{
    RecordFileReader<ObstacleData>::ReadRoot(context, root, map);
}

}  // namespace vel
