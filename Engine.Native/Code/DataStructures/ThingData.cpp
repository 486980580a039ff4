/*
 * Fills a thing's definition block from one data object and keeps its ownership straight when it
 * is copied, assigned or freed. ReadProperties walks the entries once: keys that need merging, an
 * alias or an allocation are handled in a switch, and the rest fall through to the field table.
 * What the block already holds counts as inherited, so a parent has to be copied in before the
 * child's object is read. The lookups by name use the same table as the reader, so a row added to
 * the field list reaches both.
 */
#include "Code/DataStructures/ThingData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/Rendering/MaterialManager.h"
#include "Code/Things/Extents.h"

#include <algorithm>

namespace vel
{
namespace
{
// "Points", "Using" and "Interact" are missing from the check below because they are rows of this
// table as well; ReadProperties catches them before it turns to the table.
VEL_DEFINE_FIELD_TABLE(kThingTable, ThingData::Def, VEL_THING_DATA_FIELDS)
static_assert(KeysAreFree(kThingTableRows::kIndex, {"Point", "Usings", "Width", "Height", "OffsetX", "OffsetY", "Material"}),
              "a key the thing reader handles itself has the hash of a field");
VEL_DEFINE_FIELD_TABLE(kUsingTable, UsingEntry, VEL_USING_ENTRY_FIELDS)

// The keys that stand for one field of Size or Offset, read as whole numbers.
struct SizeKeys
{
    // A key that is not given leaves its half at 0: "Width" = 64 alone makes Size (64, 0).
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    bool mSizeSeen = false;
    bool mOffsetSeen = false;

    // Size and Offset given whole take precedence, as does anything inherited.
    void Apply(ThingData::Def& def) const
    {
        // One nonzero component is enough to keep the old value: with an inherited Size of (100,
        // 0), "Height" = 50 changes nothing.
        if (mSizeSeen && def.mSize.x == 0.0f && def.mSize.y == 0.0f)
            def.mSize = Vector2(static_cast<float>(mWidth), static_cast<float>(mHeight));
        if (mOffsetSeen && def.mOffset.x == 0.0f && def.mOffset.y == 0.0f)
            def.mOffset = Vector2(static_cast<float>(mOffsetX), static_cast<float>(mOffsetY));
    }
};

bool HasEntryNamed(const std::vector<UsingEntry>& list, HashGuid name)
{
    return std::any_of(list.begin(), list.end(), [name](const UsingEntry& entry) { return entry.mName == name; });
}

// Inherited entries stay with their scale; of the new ones only names not in the list yet are
// added, the first of a name winning.
void MergeUsing(const VBF_ReadContext& context, int32_t location, std::vector<UsingEntry>& list)
{
    std::vector<UsingEntry> read;
    VBF_Deserialize(context, location, read);
    for (const UsingEntry& entry : read)
    {
        // The test runs against the growing list, so it also catches repeats within the new
        // entries: [A 1.0] merged with [A 2.0, B 0.5, B 3.0] gives [A 1.0, B 0.5].
        if (!HasEntryNamed(list, entry.mName))
            list.push_back(entry);
    }
}

// Adds one point unless the list is full; false when it was full (reported once by the caller).
bool AddPoint(const VBF_ReadContext& context, int32_t location, std::vector<Vector2>& points)
{
    // The limit counts what the list already holds, so several "Points" and "Point" keys in one
    // block share it.
    if (points.size() >= Extents::kMaxPoints)
        return false;
    points.emplace_back();
    VBF_Deserialize(context, location, points.back());
    return true;
}
}  // namespace

ThingData::ThingData(const ThingData& source)
{
    Copy(source);
}

ThingData& ThingData::operator=(const ThingData& source)
{
    Copy(source);
    return *this;
}

ThingData::~ThingData()
{
    Release();
}

void ThingData::Copy(const ThingData& source)
{
    // Copying a block onto itself would free the interaction block it then copies.
    if (&source == this)
        return;
    // Has to come before the assignment of mDef, which would overwrite the only pointer to the old
    // interaction block and leak it.
    Release();
    mDef = source.mDef;
    // The assignment also copied the source's pointer; clearing it keeps two blocks from freeing
    // the same InteractData.
    mDef.mInteract = nullptr;
    if (source.mDef.mInteract != nullptr)
        mDef.mInteract = VEL_NEW(InteractData, *source.mDef.mInteract);
}

void ThingData::Release()
{
    VEL_DELETE(mDef.mInteract);
    // The null lets the destructor or a later Copy call Release again without a double delete.
    mDef.mInteract = nullptr;
}

void ThingData::ReadProperties(const VBF_ReadContext& context, int32_t location)
{
    // Collected here and applied after the last entry, so the result does not depend on whether
    // "Size" stands before or after "Width".
    SizeKeys sizeKeys;
    // Shared by both spellings: with four inherited points, a "Points" of three followed by a
    // "Point" ends with four, the three and the one.
    bool pointsStarted = false;
    ForEachRecordEntry(
        context, location,
        [&](const char* key, int32_t value)
        {
            switch (HashStringFnv1a(key))
            {
            case HashStringFnv1a("Points"):
            case HashStringFnv1a("Point"):
                if (!pointsStarted)
                {
                    mDef.mPoints.clear();
                    pointsStarted = true;
                }
                VBF_DeserializePoints(context, value, mDef.mPoints);
                return;
            case HashStringFnv1a("Using"):
            case HashStringFnv1a("Usings"):
                MergeUsing(context, value, mDef.mUsing);
                return;
            case HashStringFnv1a("Interact"):
                ReadInteract(context, value);
                return;
            case HashStringFnv1a("Width"):
                VBF_Deserialize(context, value, sizeKeys.mWidth);
                sizeKeys.mSizeSeen = true;
                return;
            case HashStringFnv1a("Height"):
                VBF_Deserialize(context, value, sizeKeys.mHeight);
                sizeKeys.mSizeSeen = true;
                return;
            case HashStringFnv1a("OffsetX"):
                VBF_Deserialize(context, value, sizeKeys.mOffsetX);
                sizeKeys.mOffsetSeen = true;
                return;
            case HashStringFnv1a("OffsetY"):
                VBF_Deserialize(context, value, sizeKeys.mOffsetY);
                sizeKeys.mOffsetSeen = true;
                return;
            case HashStringFnv1a("Material"):
                // Writes the same field as the "Ambient" key, which goes through the table, so the
                // order of the two in a block can matter.
                MaterialManager::ReadAmbient(context, value, mDef.mAmbient);
                return;
            default:
                break;
            }
            if (!ReadTableField(kThingTable, KeyMatch::Hash, context, key, value, &mDef))
                VEL_ASSERT_FAIL_MSG("Unknown ThingData attribute: %s", key);
        });
    sizeKeys.Apply(mDef);
}

void ThingData::ReadInteract(const VBF_ReadContext& context, int32_t location)
{
    // An inherited interaction block is read over, not replaced. Copy gave this block its own, so
    // the parent's stays unchanged.
    if (mDef.mInteract == nullptr)
        mDef.mInteract = VEL_NEW(InteractData);
    if (mDef.mInteract != nullptr)
        VBF_Deserialize(context, location, *mDef.mInteract);
}

PropertyInfo ThingData::GetFieldByName(const char* name)
{
    return LookUpField(kThingTable, name, &mDef);
}

bool ThingData::SetEnumFieldByName(const char* name, const char* text)
{
    return SetEnumField(kThingTable, name, text, &mDef);
}

void ThingData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kThingTable, names);
}

const FieldTable& ThingData::GetFieldTable()
{
    return kThingTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ThingData& data)
{
    data.ReadProperties(context, location);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, UsingEntry& entry)
{
    ReadBlockFields(kUsingTable, KeyMatch::Text, context, location, &entry, [](const char*) {});
}

void VBF_DeserializePoints(const VBF_ReadContext& context, int32_t location, std::vector<Vector2>& points)
{
    // Starts true so that an empty array, or a value that is neither array nor object, adds
    // nothing and reports nothing.
    bool added = true;
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::Array:
    {
        int count = ConfigData::ArraySize(context.pData, location);
        // Stops at the first refused point, which gives one report per call: with room for two and
        // five items, two are added, the third is refused and the rest are not read.
        for (int i = 0; i < count && added; ++i)
            added = AddPoint(context, ConfigData::ArrayItem(context.pData, location, i), points);
        break;
    }
    case ConfigDataType::Object:
        added = AddPoint(context, location, points);
        break;
    default:
        break;
    }
    VEL_ASSERT_MSG(added, "ThingData Points past %u are dropped %s:%d", Extents::kMaxPoints,
                   VBF_GetCurrentFile().c_str(), VBF_GetCurrentLine());
}

}  // namespace vel
