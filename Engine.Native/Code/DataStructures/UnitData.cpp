/*
 * Builds, copies, frees and reads unit definitions. A file read goes through the shared record
 * reader, which fills plain fields from kUnitTable and calls back here for the thing, life and
 * move-AI objects. Those three are heap objects owned through raw pointers in mDef, so the copy,
 * release and read paths must agree that each pointer is either null or owned by this record
 * alone. The lookups by name use the same table and work directly on mDef.
 */
#include "Code/DataStructures/UnitData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Memory.h"

namespace vel
{

template <>
struct RecordFileTraits<UnitData>
{
    static constexpr RecordFileLabels kLabels = {kResourceUnits, "Units", "UnitData", "UnitData",
                                                 "[SyntaxError][UnitData]  ",
                                                 "unitDataMap.count( unitData->mName ) == 0", true};

    // The file's name without its folder and extension.
    static std::string StreamErrorName(std::string_view path) { return PlatformFile::GetFileName(path); }
};

namespace
{
using UnitReader = RecordFileReader<UnitData>;

// The rows come from the list that also declares the members of Def, so a field added there
// reaches the reader, the lookup and the name list together.
VEL_DEFINE_FIELD_TABLE(kUnitTable, UnitData::Def, VEL_UNIT_DATA_FIELDS)
static_assert(KeysAreFree(kUnitTableRows::kIndex, {VEL_RECORD_BASE_KEYS}), "a unit field has the hash of a base key");
}  // namespace

UnitData::UnitData(HashGuid organization)
{
    mOrganization = organization;
    InitDataPointers();
}

UnitData::UnitData(const UnitData& source) : GameData()
{
    CopyFrom(source);
}

UnitData& UnitData::operator=(const UnitData& source)
{
    return CopyFrom(source);
}

UnitData::~UnitData()
{
    Release();
}

std::string UnitData::GetDebugName() const
{
    return std::string(mName.c_str()) + "UnitData";
}

PropertyInfo UnitData::GetFieldByName(const char* name)
{
    return GetTableFieldByName(kUnitTable, &mDef, name);
}

bool UnitData::SetEnumFieldByName(const char* name, const char* text)
{
    return SetEnumField(kUnitTable, name, text, &mDef);
}

void UnitData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kUnitTable, names);
}

void UnitData::InitDataPointers()
{
    // Only null pointers are filled, so calling this on a complete record keeps its sub-records
    // and their values.
    if (mDef.mThing == nullptr)
        mDef.mThing = VEL_NEW(ThingData);
    if (mDef.mLife == nullptr)
        mDef.mLife = VEL_NEW(LifeData);
    if (mDef.mMoveAI == nullptr)
        mDef.mMoveAI = VEL_NEW(MoveAIData);
}

UnitData& UnitData::CopyFrom(const UnitData& source)
{
    if (&source == this)
        return *this;
    GameData::operator=(source);
    // A released record gets its sub-records back before they are copied into.
    InitDataPointers();
    // The record's own pointers are set aside because the assignment of mDef below overwrites them
    // with the source's. Without putting them back, both records would free the same three objects
    // and this record's own would leak.
    LifeData* life = mDef.mLife;
    ThingData* thing = mDef.mThing;
    MoveAIData* moveAI = mDef.mMoveAI;
    mDef = source.mDef;
    mDef.mLife = life;
    mDef.mThing = thing;
    mDef.mMoveAI = moveAI;
    // A released source has no sub-records to give: this record's take their defaults.
    if (life != nullptr)
        *life = source.mDef.mLife != nullptr ? *source.mDef.mLife : LifeData();
    // The contents are copied into the existing object, so a ThingData pointer taken from this
    // record earlier stays valid after the copy.
    if (thing != nullptr && source.mDef.mThing != nullptr)
        thing->Copy(*source.mDef.mThing);
    else if (thing != nullptr)
        thing->Copy(ThingData());
    if (moveAI != nullptr && source.mDef.mMoveAI != nullptr)
        *moveAI = *source.mDef.mMoveAI;
    else if (moveAI != nullptr)
        *moveAI = MoveAIData();
    return *this;
}

UnitData& UnitData::CopyFromParent(const UnitData& parent)
{
    // CopyFrom replaces the base part as well, so the identity is saved first as a plain GameData
    // copy and written back afterwards. A child "B" copied from "A" ends with A's settings but is
    // still called "B".
    const GameData identity = *this;
    bool displayInEditor = mDef.mDisplayInEditor;
    CopyFrom(parent);
    GameData::operator=(identity);
    mDef.mDisplayInEditor = displayInEditor;
    return *this;
}

void UnitData::Release()
{
    VEL_DELETE(mDef.mLife);
    // Null marks the sub-record as gone: the destructor's own Release then finds nothing to free
    // twice, and InitDataPointers or a read knows to create a new one.
    mDef.mLife = nullptr;
    VEL_DELETE(mDef.mThing);
    mDef.mThing = nullptr;
    VEL_DELETE(mDef.mMoveAI);
    mDef.mMoveAI = nullptr;
}

void UnitData::ReadThing(const VBF_ReadContext& context, int32_t location, Def& def)
{
    if (def.mThing == nullptr)
        def.mThing = VEL_NEW(ThingData);
    // Tested again because the allocation itself may have given null; the object is then skipped.
    if (def.mThing != nullptr)
        def.mThing->ReadProperties(context, location);
}

void UnitData::ReadLife(const VBF_ReadContext& context, int32_t location, Def& def)
{
    if (def.mLife == nullptr)
        def.mLife = VEL_NEW(LifeData);
    if (def.mLife != nullptr)
        VBF_Deserialize(context, location, *def.mLife);
}

void UnitData::ReadMoveAI(const VBF_ReadContext& context, int32_t location, Def& def)
{
    if (def.mMoveAI == nullptr)
        def.mMoveAI = VEL_NEW(MoveAIData);
    // Reading goes into the existing object, so an inherited record keeps the parent's move-AI
    // values for keys its own object leaves out.
    if (def.mMoveAI != nullptr)
        VBF_Deserialize(context, location, *def.mMoveAI);
}

void UnitData::ReadFile(GameDataMap<UnitData>& map, std::string_view path)
{
    UnitReader::ReadFile(map, path);
}

void UnitData::ReadRecord(const VBF_ReadContext& context, int32_t location, UnitData& record, int32_t,
                          GameDataMap<UnitData>& map)
{
    // The callback handles the three fields marked Custom in the field list. Returning true claims
    // the key; false tells the reader that it is not one of these.
    UnitReader::ReadRecord(context, location, record, map, kUnitTable, [&](const char* key, int32_t value) {
        switch (HashStringFnv1a(key))
        {
        case HashStringFnv1a("Thing"):
            ReadThing(context, value, record.mDef);
            return true;
        case HashStringFnv1a("Life"):
            ReadLife(context, value, record.mDef);
            return true;
        case HashStringFnv1a("MoveAI"):
            ReadMoveAI(context, value, record.mDef);
            return true;
        default:
            return false;
        }
    });
}

const FieldTable& UnitData::GetFieldTable()
{
    return kUnitTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<UnitData>& map)
{
    RecordFileReader<UnitData>::ReadRoot(context, root, map);
}

}  // namespace vel
