#pragma once
// MapThing: one placed thing of a map: which data record it instantiates (kind and name), its id in
// the map, where and how it is placed and drawn, the map groups it belongs to (the first is its
// primary group), the ids of the things attached to it, and per-placement overrides of flags that
// its data record otherwise decides. The map record reads map things from ".thing_text" files with
// the reader below, or from ".thing_bin" files (MapThingsList.h), and files each into its group.
//
// Ownership: a map thing owns its three lists and its comment. Map things are allocated one by one
// (NewMapThing) and released with DeleteMapThing; the map's groups point at them without owning
// them, as do the live things made from them. No lock: a map thing is read on the map-loading task,
// then changed only on the main thread.
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

class ThingData;
struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// A per-placement override of a data record's flag: Undefined keeps the record's value.
enum class OverrideBool : uint8_t
{
    Undefined = 0,
    False = 1,
    True = 2,
};

template <>
struct EnumNames<OverrideBool>
{
    static const EnumInfo kInfo;  // "Undefined", "False", "True"; reports as "MapThing"
};

// The fields after DataType, in order (see FieldTable.h for the columns). "DataType" (the kind of
// record) is read and offered by name in MapThing.cpp; "Hsv" carries Hue, Saturation and Value in
// text files, whose own keys are not read; Visible and ParallaxDirty are never read from a file.
#define VEL_MAP_THING_FIELDS(X)                                                                    \
    X(Name, "Name", HashGuid, HashGuid(), IdOrNull, StringId, Count)                               \
    X(Location, "Location", Vector2, Vector2(), Vector2, Vector2, Count)                           \
    X(Id, "Id", int32_t, 0, Int32, None, Count)                                                    \
    X(GroupNames, "GroupNames", std::vector<HashGuid>, {}, Custom, None, Count)                    \
    X(Frozen, "Frozen", bool, false, Bool, Bool, Count)                                            \
    X(Selectable, "Selectable", bool, true, Bool, Bool, Count)                                     \
    X(Visible, "Visible", bool, true, None, Bool, Count)                                           \
    X(Active, "Active", bool, true, Bool, Bool, Count)                                             \
    X(HelpTextId, "HelpTextId", HashGuid, HashGuid(), Id, StringId, Count)                         \
    X(Color, "Color", ::vel::Color, ::vel::Color(0xFFFFFFFFu), Custom, Color, Count)               \
    X(Angle, "Angle", float, 0.0f, Float, Float, Count)                                            \
    X(Scale, "Scale", float, 1.0f, Float, Float, Count)                                            \
    X(OffsetZ, "OffsetZ", float, 0.0f, Float, Float, Count)                                        \
    X(Tallness, "Tallness", float, 0.0f, Float, Float, Count)                                      \
    X(SkewAngle, "SkewAngle", float, 0.0f, Float, Float, Count)                                    \
    X(SkewScale, "SkewScale", float, 1.0f, Float, Float, Count)                                    \
    X(FlipHorizontal, "FlipHorizontal", bool, false, Bool, Bool, Count)                            \
    X(FlipVertical, "FlipVertical", bool, false, Bool, Bool, Count)                                \
    X(AttachToID, "AttachToID", int32_t, 0, Int32, Int32, Count)                                   \
    X(AttachedIDs, "AttachedIDs", std::vector<int32_t>, {}, Custom, None, Count)                   \
    X(Invert, "Invert", bool, false, Bool, Bool, Count)                                            \
    X(Clutter, "Clutter", bool, false, Bool, Bool, Count)                                          \
    X(CreatesShadows, "CreatesShadows", OverrideBool, OverrideBool::Undefined, Custom, Enum8, Count) \
    X(StopsLight, "StopsLight", OverrideBool, OverrideBool::Undefined, Custom, Enum8, Count)       \
    X(Ambient, "Ambient", float, -1.0f, Float, Float, Count)                                       \
    X(Comments, "Comments", std::string, {}, Custom, None, Count)                                  \
    X(Points, "Points", std::vector<Vector2>, {}, Custom, None, Count)                             \
    X(Collision, "Collision", bool, true, Bool, Bool, Count)                                       \
    X(CausesOcclusion, "CausesOcclusion", bool, false, Bool, Bool, Count)                          \
    X(IgnoreGridManager, "IgnoreGridManager", bool, false, Bool, Bool, Count)                      \
    X(AllowMovementReaction, "AllowMovementReaction", bool, false, Bool, Bool, Count)              \
    X(DrawVfxOnTop, "DrawVfxOnTop", OverrideBool, OverrideBool::Undefined, Custom, Enum8, Count)   \
    X(UseBoundsForSortDrawArea, "UseBoundsForSortDrawArea", OverrideBool, OverrideBool::Undefined, \
      Custom, Enum8, Count)                                                                        \
    X(ParallaxAmount, "ParallaxAmount", float, 1.0f, Float, Float, Count)                          \
    X(PrevParallaxAmount, "PrevParallaxAmount", float, 0.0f, Float, Float, Count)                  \
    X(ParallaxDirty, "ParallaxDirty", bool, false, None, Bool, Count)                              \
    X(SortIndex, "SortIndex", int32_t, 0, Int32, Int32, Count)                                     \
    X(Hue, "Hue", float, 0.0f, None, Float, Count)                                                 \
    X(Saturation, "Saturation", float, 0.0f, None, Float, Count)                                   \
    X(Value, "Value", float, 0.0f, None, Float, Count)                                             \
    X(Intensity, "Intensity", float, 1.0f, Float, Float, Count)

struct MapThingDef
{
    GameDataType mDataType = GameDataType::Unknown;
    VEL_MAP_THING_FIELDS(VEL_FIELD_MEMBER)
};

// A (field name, editor category) pair of the field-name list.
using MapThingFieldName = std::pair<const char*, const char*>;

class MapThing
{
public:
    MapThing();
    // A thing the live editor spawns: GroupNames is exactly { group }, even for the empty id.
    MapThing(GameDataType type, HashGuid name, Vector2 location, HashGuid group, int32_t id);
    // The editor's duplicate: a copy of `other` with the id `id`.
    MapThing(const MapThing& other, int32_t id);
    MapThing(const MapThing& other) = default;
    MapThing(MapThing&& other) noexcept = default;
    MapThing& operator=(const MapThing& other);
    ~MapThing() = default;

    // Resets the placement and drawing defaults (colour, scales, flags, parallax, ambient, points,
    // colour adjustment); the id, name, groups and attachments stay.
    void Defaults();
    void CopyFrom(const MapThing& other);

    // A location of (0, 0) and a component that is not finite are reported; the location is
    // stored all the same. Scales below 0.0001, NaN and infinities likewise.
    void SetLocation(Vector2 location);
    void SetLocationX(float x);
    void SetLocationY(float y);
    void MoveBy(Vector2 delta);
    void SetScale(float scale);
    void MultiplyScale(float factor);
    float GetParallaxAmount() const { return mDef.mParallaxAmount; }
    // Remembers the former amount, then stores `value`, or 1 when it is not greater than 0 (NaN too).
    // The amount scales the placed thing's visible rectangle, which the draw grid may keep: the
    // caller tells the thing (Thing::ForgetDrawGridRect).
    void SetParallaxAmount(float value);

    // The primary group: the first of GroupNames, or the empty id.
    HashGuid GetFirstGroup() const;
    bool IsInGroup(HashGuid group) const;
    // Compares the groups' texts with `group` exactly.
    bool IsInGroup(const char* group) const;
    bool IsInAnyGroup(const std::vector<HashGuid>& groups) const;
    void SetGroup(HashGuid group);
    // Nothing for the empty id or a group already present; otherwise at the front (making it the
    // primary group) or at the end.
    void AddGroup(HashGuid group, bool atFront);
    // Removes the first occurrence only.
    void RemoveGroup(HashGuid group);
    // Replaces every occurrence; true when there was one. `to` may then appear twice.
    bool ReplaceGroup(HashGuid from, HashGuid to);

    // "MapThing Id = %d, Name = %s, Type = %d, Groups = (%s)", each group followed by a comma.
    std::string GetDebugString() const;
    // The thing block of the Obstacle or Unit record that `type` and `name` denote; null for other
    // kinds and unknown names (an unknown obstacle is reported by the registry).
    static ThingData* GetThingData(GameDataType type, HashGuid name);
    // The field offered under `name` (exact text); Id, GroupNames, AttachedIDs and Points are not
    // offered. Writes through the address bypass the placement checks.
    PropertyInfo GetFieldByName(const char* name);
    // Appends the 45 (field name, category) pairs the live editor builds its property table from.
    static void GetFieldNames(std::vector<MapThingFieldName>& out);
    // Sets DataType or one of the four overrides from a value name (any letter case); false and no
    // change for any other field.
    bool SetEnumFieldFromString(const char* field, const char* value);

    static const FieldTable& GetFieldTable();

    MapThingDef mDef;
};

// "Undefined", "False" or "True" (exactly, or in any ASCII letter case); any other text reports
// "Unknown MapThing enum value: %s" and gives Undefined.
OverrideBool OverrideBoolFromName(const char* text, bool caseSensitive);

// A default-constructed map thing from the tagged allocator (tagged with the caller's place); null
// when the allocation fails. The caller owns it and releases it with DeleteMapThing.
MapThing* NewMapThing(const char* file, int line, const char* function);
void DeleteMapThing(MapThing* thing);
// Releases every thing of the list and empties it.
void DeleteMapThings(std::vector<MapThing*>& things);

// Reads one map-thing object of a ".thing_text" file: keys compare exactly, every entry is read in
// file order, unknown keys are skipped without a report, an entry without a key is reported
// ("Invalid property found"). Lists are replaced by an array, made one element long by an object,
// and left by any other value; overrides change only for true and false.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThing& thing);
// A new map thing (NewMapThing) read from the object; `thing` is null when the allocation failed.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThing*& thing);

}  // namespace vel
