/*
 * Holds the entity map and the two target lists, and applies saved interaction states to things.
 * The map and the lists are separate: Remove touches only the map, while Replace and Clear cover
 * all three.
 */
#include "Code/Things/ThingEntityMap.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <tsl/robin_map.h>

#include <algorithm>

namespace vel
{
namespace ThingEntityMap
{
namespace
{

tsl::robin_map<uint32_t, Thing*> sThings;

// One entry of the useable states: an i32 id and a u8 flag.
constexpr uint64_t kUseableStateBytes = 5;

}  // namespace

std::vector<Thing*> sAutoLockables;
std::vector<Thing*> sTargetables;

void AddTargetable(Thing* thing)
{
    if (std::find(sTargetables.begin(), sTargetables.end(), thing) == sTargetables.end())
        sTargetables.push_back(thing);
}

void Add(Thing* thing)
{
    sThings.insert_or_assign(thing->mEntity.ToWord(), thing);
}

void Remove(uint32_t entity)
{
    sThings.erase(entity);
}

void Replace(Thing* from, Thing* to)
{
    // The map is keyed by entity, so finding a thing by pointer means walking every entry. The key
    // stays as it is; only the thing behind it changes.
    for (auto entry = sThings.begin(); entry != sThings.end(); ++entry)
    {
        if (entry->second == from)
            entry.value() = to;
    }
    for (std::vector<Thing*>* list : {&sAutoLockables, &sTargetables})
    {
        // If `to` is already listed, overwriting `from` would list it twice, so `from` is erased:
        // replacing A by B turns [A, B] into [B].
        if (std::find(list->begin(), list->end(), to) != list->end())
            std::erase(*list, from);
        else
            std::replace(list->begin(), list->end(), from, to);
    }
}

Thing* Find(uint32_t entity)
{
    if (!EntityManager::IsAlive(Entity::FromWord(entity)))
        return nullptr;
    const auto found = sThings.find(entity);
    return found != sThings.end() ? found->second : nullptr;
}

void Clear()
{
    sAutoLockables.clear();
    sTargetables.clear();
    sThings.clear();
}

size_t Size()
{
    return sThings.size();
}

void LoadUseableStates(BinaryLoadData& data)
{
    uint32_t count = 0;
    if (!data.ReadUInt32(count))
        return;
    // The product is computed in 64 bits, so a huge count cannot wrap round to a small size and
    // pass.
    if (count * kUseableStateBytes > data.BytesLeft())
    {
        VEL_REPORT_NO_BREAK("count * 5 <= bytesLeft", nullptr, "Useable state count %u exceeds the %llu bytes left",
                            count, static_cast<unsigned long long>(data.BytesLeft()));
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = 0;
        uint8_t flag = 0;
        if (!data.ReadInt32(id) || !data.ReadUInt8(flag))
            return;
        // Both fields have been read by now, so skipping an entry leaves the data at the start of
        // the next one.
        Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->mInteract == nullptr)
            continue;
        if (flag != 0)
            thing->mInteract->Enable();
        else
            thing->mInteract->Disable(false);
        UseableManager::MarkDirty(thing);
    }
}

}  // namespace ThingEntityMap
}  // namespace vel
