/*
 * Holds the behavior of one placed map thing: its defaults, checked setters, group list, access to
 * fields by name and reading from a data file. The state lives in mDef, which the setters, the
 * field table and the readers all work on. A read goes through the entries of a record, offers
 * each key first to the field table and then to ReadCustomKey, and writes straight into mDef, past
 * the checks of the setters. The setters report a bad value but still store it. Things made by
 * NewMapThing are released through DeleteMapThing or DeleteMapThings.
 */
#include "Code/DataStructures/MapData/MapThing.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/StringHash.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
// The position of a name is its enum value, because OverrideBoolFromName casts the index: "True"
// stands at 2 and gives the value 2. The order must follow OverrideBool.
constexpr const char* kOverrideBoolNames[] = {"Undefined", "False", "True"};

// The table is asked before ReadCustomKey, so a row named like one of the keys checked below would
// keep the hand-written reader from ever seeing that key.
VEL_DEFINE_FIELD_TABLE(kMapThingTable, MapThingDef, VEL_MAP_THING_FIELDS)
static_assert(KeysAreFree(kMapThingTableRows::kIndex, {"DataType", "Hsv"}), "a hand-read key shadows a field");

// The smallest scale a placement takes without a report.
constexpr float kMinScale = 0.0001f;

// This list only feeds GetFieldNames. GetFieldByName does not consult it, so a name added here is
// offered to the editor but is not found until the table or that method knows it as well.
constexpr MapThingFieldName kFieldNames[] = {
    {"DataType", "Misc"},
    {"Name", "Misc"},
    {"Location", "Physical"},
    {"Id", "Misc"},
    {"GroupNames", "Misc"},
    {"Frozen", "Misc"},
    {"Selectable", "Misc"},
    {"Visible", "Misc"},
    {"Active", "Misc"},
    {"ActivateAtRange", "ImPhysicalProperties"},
    {"ActivationRange", "ImPhysicalProperties"},
    {"HelpTextId", "Misc"},
    {"Color", "ImPhysicalProperties"},
    {"Angle", "ImPhysicalProperties"},
    {"Scale", "ImPhysicalProperties"},
    {"OffsetZ", "Physical"},
    {"Tallness", "Physical"},
    {"SkewAngle", "ImPhysicalProperties"},
    {"SkewScale", "ImPhysicalProperties"},
    {"FlipHorizontal", "ImPhysicalProperties"},
    {"FlipVertical", "ImPhysicalProperties"},
    {"AttachToID", "Misc"},
    {"AttachedIDs", "Misc"},
    {"Invert", "Drawing"},
    {"Clutter", "Drawing"},
    {"CreatesShadows", "Lighting"},
    {"StopsLight", "Lighting"},
    {"Ambient", "Misc"},
    {"Comments", "ImPhysicalProperties"},
    {"Points", "Misc"},
    {"Collision", "Physical"},
    {"CausesOcclusion", "Physical"},
    {"IgnoreGridManager", "Physical"},
    {"AllowMovementReaction", "Physical"},
    {"DrawVfxOnTop", "Physical"},
    {"UseBoundsForSortDrawArea", "Physical"},
    {"ParallaxAmount", "Misc"},
    {"PrevParallaxAmount", "ImPhysicalProperties"},
    {"ParallaxDirty", "ImPhysicalProperties"},
    {"SortIndex", "ImPhysicalProperties"},
    {"_gridSquares", "ImPhysicalProperties"},
    {"Hue", "ImPhysicalProperties"},
    {"Saturation", "ImPhysicalProperties"},
    {"Value", "ImPhysicalProperties"},
    {"Intensity", "ImPhysicalProperties"},
};
static_assert(std::size(kFieldNames) == 45, "the editor's map-thing field list has 45 names");

bool IsValid(Vector2 location)
{
    return std::isfinite(location.x) && std::isfinite(location.y);
}


// The override field named exactly `name`, or null.
OverrideBool* FindOverride(MapThingDef& def, const char* name)
{
    // The hash picks the candidate and strcmp confirms it, since a different name may share the
    // hash. Two labels with equal hashes would not compile. The name must not be null.
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("CreatesShadows"):
        return strcmp(name, "CreatesShadows") == 0 ? &def.mCreatesShadows : nullptr;
    case HashStringFnv1a("StopsLight"):
        return strcmp(name, "StopsLight") == 0 ? &def.mStopsLight : nullptr;
    case HashStringFnv1a("DrawVfxOnTop"):
        return strcmp(name, "DrawVfxOnTop") == 0 ? &def.mDrawVfxOnTop : nullptr;
    case HashStringFnv1a("UseBoundsForSortDrawArea"):
        return strcmp(name, "UseBoundsForSortDrawArea") == 0 ? &def.mUseBoundsForSortDrawArea : nullptr;
    default:
        return nullptr;
    }
}

void ReadOverride(const VBF_ReadContext& context, int32_t location, OverrideBool& field)
{
    // The reader works on a plain byte that starts with the current value, so whatever it leaves
    // alone goes back into the field unchanged.
    uint8_t value = static_cast<uint8_t>(field);
    VBF_DeserializeOptionalBool(context, location, value);
    field = static_cast<OverrideBool>(value);
}

// The keys the table leaves to this reader; any other key is skipped.
void ReadCustomKey(const VBF_ReadContext& context, const char* key, int32_t value, MapThingDef& def)
{
    if (OverrideBool* field = FindOverride(def, key))
    {
        ReadOverride(context, value, *field);
        return;
    }
    auto is = [key](const char* name) { return strcmp(key, name) == 0; };
    switch (HashStringFnv1a(key))
    {
    case HashStringFnv1a("DataType"):
        if (is("DataType"))
            VBF_Deserialize(context, value, def.mDataType);
        break;
    case HashStringFnv1a("GroupNames"):
        if (is("GroupNames"))
            VBF_Deserialize(context, value, def.mGroupNames);
        break;
    case HashStringFnv1a("Color"):
        if (is("Color"))
            VBF_Deserialize(context, value, def.mColor);
        break;
    case HashStringFnv1a("AttachedIDs"):
        if (is("AttachedIDs"))
            VBF_Deserialize(context, value, def.mAttachedIDs);
        break;
    case HashStringFnv1a("Comments"):
        if (is("Comments"))
            VBF_Deserialize(context, value, def.mComments);
        break;
    case HashStringFnv1a("Points"):
        if (is("Points"))
            VBF_Deserialize(context, value, def.mPoints);
        break;
    case HashStringFnv1a("Hsv"):
        // Only an object changes the three fields; a missing component reads as 0.
        if (is("Hsv") && ConfigData::Type(context.pData, value) == ConfigDataType::Object)
        {
            // Starting from zeros rather than from the current fields keeps an old hue, saturation
            // or value from surviving in a partly given object.
            float hsv[3] = {};
            VBF_Deserialize(context, value, hsv);
            def.mHue = hsv[0];
            def.mSaturation = hsv[1];
            def.mValue = hsv[2];
        }
        break;
    default:
        break;
    }
}
}  // namespace

const EnumInfo EnumNames<OverrideBool>::kInfo = {"MapThing", kOverrideBoolNames,
                                                  static_cast<uint32_t>(std::size(kOverrideBoolNames))};

MapThing::MapThing()
{
    Defaults();
}

// Defaults can run last because it touches none of the five values given here. The group is stored
// even when it is empty, so the list starts with exactly one entry.
MapThing::MapThing(GameDataType type, HashGuid name, Vector2 location, HashGuid group, int32_t id)
{
    mDef.mDataType = type;
    mDef.mName = name;
    mDef.mLocation = location;
    mDef.mId = id;
    mDef.mGroupNames = {group};
    Defaults();
}

// Delegates to the copy constructor and then changes the id alone, so that the copy can be told
// from its source.
MapThing::MapThing(const MapThing& other, int32_t id) : MapThing(other)
{
    mDef.mId = id;
}

MapThing& MapThing::operator=(const MapThing& other)
{
    CopyFrom(other);
    return *this;
}

// Takes over the whole definition, id included, so both things answer to the same id until one of
// them is changed. Assignment comes through here as well.
void MapThing::CopyFrom(const MapThing& other)
{
    if (this != &other)
        mDef = other.mDef;
}

// Resets only what is listed: kind, name, location, id and groups stay as they are, which the
// constructor with arguments relies on. The parallax amount is set directly, so the remembered
// previous amount does not change.
void MapThing::Defaults()
{
    mDef.mColor = Color(0xFFFFFFFFu);
    SetScale(1.0f);
    mDef.mSkewScale = 1.0f;
    mDef.mActive = true;
    mDef.mCollision = true;
    mDef.mVisible = true;
    mDef.mSelectable = true;
    mDef.mStopsLight = OverrideBool::Undefined;
    mDef.mFrozen = false;
    mDef.mParallaxAmount = 1.0f;
    mDef.mAmbient = -1.0f;
    mDef.mPoints.clear();
    mDef.mHue = 0.0f;
    mDef.mSaturation = 0.0f;
    mDef.mValue = 0.0f;
    mDef.mIntensity = 1.0f;
}

// Both checks only report, and the location is stored in either case. The exact origin is reported
// as a likely mistake; a location with just one zero coordinate passes.
void MapThing::SetLocation(Vector2 location)
{
    if (location.x == 0.0f && location.y == 0.0f)
        VEL_REPORT("(location.getX() != 0 || location.getY() != 0) && \" moved to (0,0)!\"", nullptr);
    if (!IsValid(location))
        VEL_REPORT("IsValid( location )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    mDef.mLocation = location;
}

// Goes through SetLocation, so the untouched coordinate is checked again too: x = 0 is reported
// when y is already 0.
void MapThing::SetLocationX(float x)
{
    SetLocation(Vector2(x, mDef.mLocation.y));
}

void MapThing::SetLocationY(float y)
{
    SetLocation(Vector2(mDef.mLocation.x, y));
}

// The checks see the sum, not the step: a thing at (3, 4) moved by (-3, -4) lands on the origin
// and is reported.
void MapThing::MoveBy(Vector2 delta)
{
    SetLocation(mDef.mLocation + delta);
}

void MapThing::SetScale(float scale)
{
    // Written as a negated >= so that a NaN, for which every comparison is false, is reported too.
    // Positive infinity passes this test and is caught by the next one. The scale is stored
    // whatever the checks find.
    if (!(scale >= kMinScale))
        VEL_REPORT("scale >= M_EPSILON_F", nullptr, "%s has a bad scale (%f)", GetDebugString().c_str(),
                   static_cast<double>(scale));
    if (!std::isfinite(scale))
        VEL_REPORT("IsValid( scale )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    mDef.mScale = scale;
}

// The limit applies to the product: a scale of 0.5 times 0.0001 gives 0.00005, which is reported.
void MapThing::MultiplyScale(float factor)
{
    SetScale(mDef.mScale * factor);
}

// The old amount has to be saved before it is overwritten. Zero, negative and NaN amounts become
// 1: with 0.8 set, a call with -2 leaves 0.8 as the previous amount and 1 as the current one.
void MapThing::SetParallaxAmount(float value)
{
    mDef.mPrevParallaxAmount = mDef.mParallaxAmount;
    mDef.mParallaxAmount = value > 0.0f ? value : 1.0f;
}

// An empty list gives a default-constructed id, so callers need no check of their own before
// asking.
HashGuid MapThing::GetFirstGroup() const
{
    return mDef.mGroupNames.empty() ? HashGuid() : mDef.mGroupNames.front();
}

bool MapThing::IsInGroup(HashGuid group) const
{
    return std::find(mDef.mGroupNames.begin(), mDef.mGroupNames.end(), group) != mDef.mGroupNames.end();
}

// Compares the texts of the names, so the caller needs no id for the group; upper and lower case
// count as different.
bool MapThing::IsInGroup(const char* group) const
{
    if (group == nullptr)
        return false;
    return std::any_of(mDef.mGroupNames.begin(), mDef.mGroupNames.end(),
                       [group](HashGuid name) { return strcmp(name.c_str(), group) == 0; });
}

// An empty list of groups gives false.
bool MapThing::IsInAnyGroup(const std::vector<HashGuid>& groups) const
{
    return std::any_of(groups.begin(), groups.end(), [this](HashGuid group) { return IsInGroup(group); });
}

// Drops all former groups. Unlike AddGroup, it takes an empty id and stores it as the only entry.
void MapThing::SetGroup(HashGuid group)
{
    mDef.mGroupNames = {group};
}

// Keeps the list free of empty ids and repeats. A group already listed keeps its place even with
// atFront: adding B at the front of {A, B} changes nothing.
void MapThing::AddGroup(HashGuid group, bool atFront)
{
    if (group.empty() || IsInGroup(group))
        return;
    if (atFront)
        mDef.mGroupNames.insert(mDef.mGroupNames.begin(), group);
    else
        mDef.mGroupNames.push_back(group);
}

// Removes the first match only and keeps the order of the rest, so taking away the front group
// makes the next one the first. A group that is not listed is ignored.
void MapThing::RemoveGroup(HashGuid group)
{
    auto found = std::find(mDef.mGroupNames.begin(), mDef.mGroupNames.end(), group);
    if (found != mDef.mGroupNames.end())
        mDef.mGroupNames.erase(found);
}

// Renames in place, so a renamed front group stays in front. Every match is changed, without a
// look at whether the new name is already listed: A to B turns {A, B} into {B, B}. The result is
// true only when an entry really changed.
bool MapThing::ReplaceGroup(HashGuid from, HashGuid to)
{
    if (from == to)
        return false;
    bool replaced = false;
    for (HashGuid& name : mDef.mGroupNames)
    {
        if (name == from)
        {
            name = to;
            replaced = true;
        }
    }
    return replaced;
}

// Each group is followed by a comma, the last one too, as in "Groups = (A,B,)". The type appears
// as its number.
std::string MapThing::GetDebugString() const
{
    std::string groups;
    for (HashGuid group : mDef.mGroupNames)
    {
        groups += group.c_str();
        groups += ',';
    }
    return "MapThing Id = " + std::to_string(mDef.mId) + ", Name = " + mDef.mName.c_str() +
           ", Type = " + std::to_string(static_cast<int>(mDef.mDataType)) + ", Groups = (" + groups + ")";
}

// Only obstacles and units are looked up. Any other type, or a name without a record, gives null,
// so the result must be checked.
ThingData* MapThing::GetThingData(GameDataType type, HashGuid name)
{
    GameData* record = nullptr;
    if (type == GameDataType::Obstacle)
        record = GameDataManager::GetObstacleData(name);
    else if (type == GameDataType::Unit)
        record = GameDataManager::GetUnitData(name);
    return record ? record->GetThingData() : nullptr;
}

// The lookups work on the address of this thing's own definition, not on a copy. A null name gives
// an empty PropertyInfo.
PropertyInfo MapThing::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    // The two fields outside the table: the kind, whose names are GameData's, and the free text.
    if (HashStringFnv1a(name) == HashStringFnv1a("DataType") && strcmp(name, "DataType") == 0)
        return PlainFieldInfo(TypeId::Enum8, &mDef.mDataType);
    if (HashStringFnv1a(name) == HashStringFnv1a("Comments") && strcmp(name, "Comments") == 0)
        return PlainFieldInfo(TypeId::String, &mDef.mComments);
    return LookUpField(kMapThingTable, name, &mDef);
}

// Appends to the list, so names already in it stay.
void MapThing::GetFieldNames(std::vector<MapThingFieldName>& out)
{
    out.insert(out.end(), std::begin(kFieldNames), std::end(kFieldNames));
}

// The result tells whether the field is one this method handles, not whether the value was a known
// name. DataType and the four override fields are handled; both parse without regard to case.
bool MapThing::SetEnumFieldFromString(const char* field, const char* value)
{
    if (field == nullptr)
        return false;
    if (HashStringFnv1a(field) == HashStringFnv1a("DataType") && strcmp(field, "DataType") == 0)
    {
        mDef.mDataType = GameDataTypeFromName(value, false);
        return true;
    }
    OverrideBool* target = FindOverride(mDef, field);
    if (target == nullptr)
        return false;
    *target = OverrideBoolFromName(value, false);
    return true;
}

const FieldTable& MapThing::GetFieldTable()
{
    return kMapThingTable;
}

// Without case sensitivity the text goes to ParseEnum. The exact search and a null text are
// handled here, and a miss asserts and gives Undefined: with caseSensitive set, "True" is found
// but "true" is not.
OverrideBool OverrideBoolFromName(const char* text, bool caseSensitive)
{
    if (text != nullptr && !caseSensitive)
        return static_cast<OverrideBool>(ParseEnum(EnumNames<OverrideBool>::kInfo, text));
    if (text != nullptr)
    {
        for (size_t value = 0; value < std::size(kOverrideBoolNames); ++value)
        {
            if (HashStringFnv1a(text) == HashStringFnv1a(kOverrideBoolNames[value]) &&
                strcmp(text, kOverrideBoolNames[value]) == 0)
                return static_cast<OverrideBool>(value);
        }
    }
    VEL_ASSERT_FAIL_MSG("Unknown MapThing enum value: %s", text ? text : "");
    return OverrideBool::Undefined;
}

// The source position is the caller's, passed on so that the allocation is tagged with the place
// that asked for it and not with this helper.
MapThing* NewMapThing(const char* file, int line, const char* function)
{
    return TaggedNew<MapThing>(file, line, function);
}

void DeleteMapThing(MapThing* thing)
{
    VEL_DELETE(thing);
}

// The list must not hold a thing twice, as each entry is deleted. Clearing it afterwards leaves no
// pointers to deleted things behind.
void DeleteMapThings(std::vector<MapThing*>& things)
{
    for (MapThing* thing : things)
        DeleteMapThing(thing);
    things.clear();
}

// Keys missing from the record leave their fields as they were, so reading into a used thing
// merges the record into it. An entry reaches ReadCustomKey only when the table reader turns it
// down.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThing& thing)
{
    MapThingDef& def = thing.mDef;
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (!ReadTableField(kMapThingTable, KeyMatch::Text, context, key, value, &def))
                               ReadCustomKey(context, key, value, def);
                       });
}

// Each call makes a new thing that the caller then owns; the pointer's former value is overwritten
// unseen, so it must not be the last one to a live thing. Keys the record lacks keep the
// constructor's defaults. The pointer is null when the allocation gave nothing.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThing*& thing)
{
    thing = NewMapThing(__FILE__, __LINE__, "vel::VBF_Deserialize");
    if (thing != nullptr)
        VBF_Deserialize(context, location, *thing);
}

}  // namespace vel
