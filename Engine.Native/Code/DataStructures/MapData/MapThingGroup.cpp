/*
 * Keeps a group's table of map things keyed by id, and reads a group's definition from a map
 * header. AddThing, RemoveThing and FindThing all go through the id, so a thing has to keep its id
 * while it is filed. The table holds borrowed pointers: dropping an entry, resetting or destroying
 * a group frees no map thing. The reader fills the definition only and leaves the table alone.
 */
#include "Code/DataStructures/MapData/MapThingGroup.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <utility>

namespace vel
{

MapThingGroup::MapThingGroup(HashGuid name)
{
    mDef.mId = name;
}

// The clears matter because the standard leaves a moved-from unordered_map valid but with
// unspecified content. The name, flags and counters are plain copies, so the source keeps those.
MapThingGroup::MapThingGroup(MapThingGroup&& other) noexcept : mDef(std::move(other.mDef))
{
    other.mDef.mChildGroups.clear();
    other.mDef.mThings.clear();
}

MapThingGroup& MapThingGroup::operator=(MapThingGroup&& other) noexcept
{
    // Without this test a self-move would run the clears below on the group's own lists and lose
    // its things.
    if (this != &other)
    {
        mDef = std::move(other.mDef);
        other.mDef.mChildGroups.clear();
        other.mDef.mThings.clear();
    }
    return *this;
}

void MapThingGroup::Defaults()
{
    // Resets the whole definition, so the name, parent, children and table entries go too, not
    // just the flags.
    mDef = MapThingGroupDef();
}

bool MapThingGroup::AddThing(MapThing* thing)
{
    if (thing == nullptr)
        return false;
    // try_emplace leaves an existing entry as it is. With id 7 already filed, a second thing with
    // id 7 gives added == false, the first stays findable, and the caller still has the refused
    // one to deal with.
    auto [entry, added] = mDef.mThings.try_emplace(thing->mDef.mId, thing);
    if (!added)
    {
        std::string text = thing->GetDebugString();
        VEL_LOG(kLogError, "Duplicate thing found and removed: %s", text.c_str());
        VEL_ASSERT_FAIL_MSG("Duplicate thing found and removed: %s", text.c_str());
    }
    return added;
}

void MapThingGroup::RemoveThing(MapThing* thing)
{
    if (thing == nullptr)
        return;
    // The key is the id the thing has now. If it was filed as 5 and later renumbered to 9, entry 5
    // survives this erase, and the scan below finds it by pointer. That scan makes each removal
    // linear in the size of the group.
    mDef.mThings.erase(thing->mDef.mId);
    for (const auto& entry : mDef.mThings)
    {
        if (entry.second != thing)
            continue;
        VEL_LOG(kLogError, "Thing %s did not get removed properly from Map Group %s", thing->mDef.mName.c_str(),
                mDef.mId.c_str());
        VEL_ASSERT_FAIL_MSG("Thing %s did not get removed properly from Map Group %s", thing->mDef.mName.c_str(),
                            mDef.mId.c_str());
    }
}

MapThing* MapThingGroup::FindThing(int32_t id) const
{
    // find, unlike operator[], adds no null entry for an unknown id.
    auto found = mDef.mThings.find(id);
    return found != mDef.mThings.end() ? found->second : nullptr;
}

std::vector<MapThing*> MapThingGroup::GetThings() const
{
    // The list is a snapshot, so a caller may add or remove things of the group while walking it.
    std::vector<MapThing*> things;
    things.reserve(mDef.mThings.size());
    for (const auto& entry : mDef.mThings)
        things.push_back(entry.second);
    return things;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroupDef& def)
{
    struct CounterKey
    {
        const char* mKey;
        int32_t MapThingGroupDef::*mField;
    };
    // Pairs each key with a pointer to its int32_t member, so a new counter of that type needs one
    // more row and no new branch.
    static constexpr CounterKey kCounters[] = {
        {"NumThings", &MapThingGroupDef::mNumThings},
        {"NumThingsSelectable", &MapThingGroupDef::mNumThingsSelectable},
        {"NumThingsVisible", &MapThingGroupDef::mNumThingsVisible},
        {"NumThingsFrozen", &MapThingGroupDef::mNumThingsFrozen},
        {"NumSelectedAsLogic", &MapThingGroupDef::mNumSelectedAsLogic},
        {"NumSelectedAsDraw", &MapThingGroupDef::mNumSelectedAsDraw},
    };
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           for (const CounterKey& counter : kCounters)
                           {
                               if (strcmp(key, counter.mKey) == 0)
                               {
                                   VBF_Deserialize(context, value, def.*counter.mField);
                                   // Leaves the lambda for this entry only; the remaining entries
                                   // are still visited.
                                   return;
                               }
                           }
                           if (strcmp(key, "Id") == 0)
                               VBF_Deserialize(context, value, def.mId);
                           else if (strcmp(key, "Visible") == 0)
                               VBF_Deserialize(context, value, def.mVisible);
                           else if (strcmp(key, "BlendMode") == 0)
                               VBF_Deserialize(context, value, def.mBlendMode);
                           else if (strcmp(key, "ParentGroup") == 0)
                               VBF_Deserialize(context, value, def.mParentGroup);
                           else if (strcmp(key, "ChildGroups") == 0)
                               VBF_Deserialize(context, value, def.mChildGroups);
                           // "Things" and unknown keys are skipped without a report.
                       });
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapThingGroup& group)
{
    VBF_Deserialize(context, location, group.mDef);
}

}  // namespace vel
