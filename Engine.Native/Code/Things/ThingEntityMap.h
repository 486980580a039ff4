#pragma once
// ThingEntityMap: the process-wide map from a live thing's entity id to the thing, and the list of
// things the player's aim may lock on to. The thing managers add a thing when it becomes live and
// remove it when they remove the thing; Find never yields a thing whose entity died, even while the
// map still holds it. A thing is listed among the lock-on targets at most once, and its teardown
// and disposal take it out. Main thread only; no lock.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class BinaryLoadData;
class Thing;

namespace ThingEntityMap
{

extern std::vector<Thing*> sAutoLockables;
// The world's targetable things, for the searches under a point: units and obstacles list
// themselves once as they are initialised and leave as they are disposed.
extern std::vector<Thing*> sTargetables;

// Lists the thing among the targetables unless it is listed already.
void AddTargetable(Thing* thing);

// Stores the thing under its entity id, replacing any thing held there.
void Add(Thing* thing);
void Remove(uint32_t entity);
// Every entry, lock-on and targetable listing of `from` now names `to` (listed once in each
// list); for a copy of a thing that takes over from a copy that goes.
void Replace(Thing* from, Thing* to);
// The thing of a live entity; null for a dead or unknown entity.
Thing* Find(uint32_t entity);
// Empties the map, the lock-on list and the targetables.
void Clear();
size_t Size();
// Reads a u32 count, then that many entries of an i32 thing id and a u8 flag, and enables (flag
// non-zero) or disables the interaction of each active thing that has one. A count the bytes left
// cannot hold is reported and nothing is read.
void LoadUseableStates(BinaryLoadData& data);

}  // namespace ThingEntityMap

}  // namespace vel
