#pragma once
// MapThingGroup: one named group of a map: the map things filed into it (keyed by their ids), its
// place in the group hierarchy (parent and child groups), its visibility and blend mode, and six
// bookkeeping counters that map files carry and nothing interprets. The map header lists the
// groups; the map record files every map thing into its primary group (MapData.h).
//
// Ownership: the group owns its definition, its child list and its things table, not the map things
// the table points at (the map record's caller owns those). Groups are held by value in lists.
// Copies share the map thing pointers; a move leaves the source's child list and table empty.
// A map thing id is in at most one group: AddThing refuses an id this group already holds; the
// check across the other groups of the world's group manager joins when the world keeps groups.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class MapThing;
struct VBF_ReadContext;

struct MapThingGroupDef
{
    HashGuid mId;
    bool mVisible = true;
    // Set by the map loader for a group that holds light objects only; never in a file.
    bool mLightGroup = false;
    // Set when a script gives the group a blend mode; never in a file.
    bool mBlendSet = false;
    // A group of effects rather than map things: its sort budget grows with the option
    // VfxManagerCapMultiplier while it holds no map things. Set at run time; never in a file.
    bool mBudgetScaling = false;
    // Drawn into a half-resolution target. Set at run time; never in a file.
    bool mUseHalfResolution = false;
    int32_t mBlendMode = 0;
    HashGuid mParentGroup;
    std::vector<HashGuid> mChildGroups;
    std::unordered_map<int32_t, MapThing*> mThings;  // keyed by the id each had when added
    int32_t mNumThings = 0;
    int32_t mNumThingsSelectable = 0;
    int32_t mNumThingsVisible = 0;
    int32_t mNumThingsFrozen = 0;
    int32_t mNumSelectedAsLogic = 0;
    int32_t mNumSelectedAsDraw = 0;
};

class MapThingGroup
{
public:
    MapThingGroup() = default;
    explicit MapThingGroup(HashGuid name);
    MapThingGroup(const MapThingGroup& other) = default;
    MapThingGroup(MapThingGroup&& other) noexcept;
    MapThingGroup& operator=(const MapThingGroup& other) = default;
    MapThingGroup& operator=(MapThingGroup&& other) noexcept;
    ~MapThingGroup() = default;

    void Defaults();

    HashGuid GetName() const { return mDef.mId; }
    HashGuid GetParentGroup() const { return mDef.mParentGroup; }
    void SetParentGroup(HashGuid name) { mDef.mParentGroup = name; }
    std::vector<HashGuid>& GetChildGroups() { return mDef.mChildGroups; }
    // Appends without checking for duplicates.
    void AddChildGroup(HashGuid name) { mDef.mChildGroups.push_back(name); }
    bool IsVisible() const { return mDef.mVisible; }
    void SetVisible(bool visible) { mDef.mVisible = visible; }
    bool IsLightGroup() const { return mDef.mLightGroup; }
    int32_t GetBlendMode() const { return mDef.mBlendMode; }

    // Files the thing under its current Id; a duplicate id is reported ("Duplicate thing found and
    // removed: %s") and refused. True when it was added.
    bool AddThing(MapThing* thing);
    // Erases the entry of the thing's current Id; an entry that still points at the thing (it was
    // added under another id) is reported and stays.
    void RemoveThing(MapThing* thing);
    MapThing* FindThing(int32_t id) const;
    // Every map thing of the table, in no particular order.
    std::vector<MapThing*> GetThings() const;

    MapThingGroupDef mDef;
};

// Reads one group of a map header's "ThingGroups" into the definition; keys compare exactly and
// keys the entry lacks keep their values. "Things" is accepted and ignored: the table is filled from
// the map's things, never from the header.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroupDef& def);
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroup& group);

}  // namespace vel
