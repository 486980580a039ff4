/*
 * Groups entities into chunks by their set of component types (a template) and moves an entity's
 * row to another chunk when its set changes. Each location holds a row, a template and a chunk, so
 * a move must update both the moved entity and the one that fills its old row. MoveOneWordType
 * serves common single-type changes and MoveTo the rest, both picking the destination from
 * mTemplateRoomChunk. Query lists matching chunks in a shared buffer under a read lock. Update
 * recycles that buffer, frees emptied chunks and templates, and renumbers the chains, so a query's
 * result is good only until the next Update.
 */
#include "Code/ECS/EntityManager.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ChunkWordMove.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace vel
{
namespace
{

// Ends a template's chain of chunks; the free lists of chunks and of templates end with 0 instead.
constexpr int32_t kEndOfChain = -1;

// Out of the inline paths that look an entity up.
[[gnu::cold, gnu::noinline]] void ReportNoLocation()
{
    VEL_ASSERT_FAIL_MSG("Invalid component index!");
}

// The managers' static buffers: chunk buffers of 1 MiB, 128 KiB and 32 KiB, query buffers of
// 16384, 8192 and 4096 chunk pointers.
constexpr int32_t kWorldChunkBytes = 1048576;
constexpr int32_t kGuiChunkBytes = 131072;
constexpr int32_t kLaunchChunkBytes = 32768;
constexpr int32_t kWorldQueryBytes = 131072;
constexpr int32_t kGuiQueryBytes = 65536;
constexpr int32_t kLaunchQueryBytes = 32768;

// The chunk header is kept small enough that the buffers hold 253, 31 and 7 chunks (chunk 0 of
// each being the free-list head).
static_assert(kWorldChunkBytes / sizeof(Chunk) == 253);
static_assert(kGuiChunkBytes / sizeof(Chunk) == 31);
static_assert(kLaunchChunkBytes / sizeof(Chunk) == 7);

// Holds the buffers and the managers that point into them. The managers are declared last, so they
// are destroyed first, while their buffers still exist.
struct StaticManagers
{
    alignas(Chunk) uint8_t mWorldChunks[kWorldChunkBytes];
    alignas(Chunk) uint8_t mGuiChunks[kGuiChunkBytes];
    alignas(Chunk) uint8_t mLaunchChunks[kLaunchChunkBytes];
    alignas(Chunk*) uint8_t mWorldQueries[kWorldQueryBytes];
    alignas(Chunk*) uint8_t mGuiQueries[kGuiQueryBytes];
    alignas(Chunk*) uint8_t mLaunchQueries[kLaunchQueryBytes];
    // Destroyed in reverse order: 2, 1, 0.
    EntityManager mManagers[static_cast<int32_t>(ManagerId::Count)];

    StaticManagers()
    {
        mManagers[0].Init(ManagerId::World, mWorldChunks, kWorldChunkBytes, mWorldQueries, kWorldQueryBytes);
        mManagers[1].Init(ManagerId::Gui, mGuiChunks, kGuiChunkBytes, mGuiQueries, kGuiQueryBytes);
        mManagers[2].Init(ManagerId::Launch, mLaunchChunks, kLaunchChunkBytes, mLaunchQueries, kLaunchQueryBytes);
    }
};

StaticManagers& Managers()
{
    // Built on the first call. Code reached from the constructor, such as that of a
    // SystemsManager, must not call Managers() itself: entering the initialisation of a local
    // static again is undefined.
    static StaticManagers sManagers;
    return sManagers;
}

}  // namespace

EntityManager::~EntityManager()
{
    // The systems go first, while the room table and the lock still exist. After CleanUpAll the
    // pointer is null and this is skipped.
    if (mSystemsManager != nullptr)
    {
        mSystemsManager->CleanUp();
        VEL_DELETE(mSystemsManager);
    }
    VEL_FREE(mTemplateRoom);
    mLock.Destroy();
}

// Puts every table in its empty state and divides the chunk buffer into chunks. The manager keeps
// pointers into both buffers and does not free them, so they must outlive it.
void EntityManager::Init(ManagerId id, void* buffer, int32_t bufferSize, void* queryBuffer, int32_t queryBufferSize)
{
    mLock.Init();
    // Structural changes come mostly from one thread at a time, queries in bursts between them.
    mLock.EnableWriterBias();
    // CreateEntity adds 1 before use, so the first index is 1 and the word 0 stays free for Null.
    mLastIndex = 0;
    std::memset(mGeneration, 0, sizeof(mGeneration));
    // Counts on instead of restarting, so a count remembered from before Init no longer matches.
    mDestroyedCount.fetch_add(1, std::memory_order_relaxed);
    mFreeRead = 0;
    mFreeWrite = 0;
    std::memset(mFreeIndices, 0, sizeof(mFreeIndices));
    std::fill(std::begin(mComponentIndices), std::end(mComponentIndices), ComponentIndex{});
    // Index 0 is no real template: searches start at 1, a result of 0 means none, and
    // mTemplateFirstChunk[0] heads the list of released templates.
    mTemplateCount = 1;
    std::fill(std::begin(mTemplates), std::end(mTemplates), ComponentMask{});
    mCommandBuffer.Clear();
    mQueryBuffer = static_cast<uint8_t*>(queryBuffer);
    mQueryBufferSize = queryBufferSize;
    mQueryBufferUsed.store(0, std::memory_order_relaxed);
    mQueryRecordCount.store(0, std::memory_order_relaxed);
    Id = static_cast<uint32_t>(id);
    if (mSystemsManager == nullptr)
        mSystemsManager = VEL_NEW(SystemsManager, this);

    VEL_ASSERT(buffer != nullptr);
    VEL_ASSERT(queryBufferSize > (int32_t)sizeof(Chunk*));
    VEL_ASSERT(queryBufferSize % sizeof(Chunk*) == 0);
    VEL_ASSERT(queryBuffer != nullptr);
    if (queryBuffer == nullptr)
        mQueryBufferSize = 0;
    // The bytes up to the next chunk boundary. The outer modulo covers an aligned buffer: with
    // alignment 64, an address 16 past a boundary skips 48 bytes, and one on a boundary skips 0
    // rather than 64.
    const size_t skipped = (alignof(Chunk) - reinterpret_cast<uintptr_t>(buffer) % alignof(Chunk)) % alignof(Chunk);
    VEL_ASSERT_MSG(skipped == 0, "Entity manager %u: chunk buffer not aligned for chunks, %d bytes skipped", Id,
                   static_cast<int32_t>(skipped));
    const size_t usable =
        bufferSize > 0 && static_cast<size_t>(bufferSize) > skipped ? static_cast<size_t>(bufferSize) - skipped : 0;
    mChunks = reinterpret_cast<Chunk*>(static_cast<uint8_t*>(buffer) + skipped);
    mChunkCount = buffer != nullptr ? static_cast<int32_t>(usable / sizeof(Chunk)) : 0;
    VEL_ASSERT_MSG(mChunkCount <= kMaxChunks, "Entity manager %u uses %d of the %d chunks of its buffer", Id,
                   kMaxChunks, mChunkCount);
    mChunkCount = std::min(mChunkCount, kMaxChunks);
    // Needs the final chunk count and sets it to 0 when memory runs out, so it belongs between the
    // clamp above and the loop below.
    AllocateRanks();
    // Every chunk starts free: the list runs 0, 1, 2, ... and the last one ends it with 0.
    for (int32_t i = 0; i < mChunkCount; ++i)
    {
        Chunk* chunk = new (&mChunks[i]) Chunk;
        chunk->mNextChunkIndex = (i + 1) % mChunkCount;
    }
    std::memset(mTemplateFirstChunk, 0, sizeof(mTemplateFirstChunk));
    std::memset(mTemplateLastChunk, 0, sizeof(mTemplateLastChunk));
    std::memset(mTemplateRoomChunk, 0, sizeof(mTemplateRoomChunk));
    std::memset(mTemplateChunkCount, 0, sizeof(mTemplateChunkCount));
    mRanksInChainOrder = true;
    std::fill(std::begin(mTemplateNeighbours), std::end(mTemplateNeighbours), TemplateNeighbour{});
    // Key 0 fits no real move, because an entity with a location has a template of at least 1 in
    // the key's upper bits.
    mLastMoveKey = 0;
    mChainsChanged = false;
}

// One zeroed block holds three tables: the room bits for each template, the rank of each chunk,
// and the chunk at each rank. Freeing mTemplateRoom therefore frees all three. The 64-bit words
// come first, where the block's own alignment suits them.
void EntityManager::AllocateRanks()
{
    VEL_FREE(mTemplateRoom);
    mRankCount = 0;
    // One bit per rank, rounded up to whole words: 253 chunks need 4. Chunk 0 is not ranked, so
    // ranks run from 1 to at most 252 and fit.
    mRoomWords = (mChunkCount + 63) / 64;
    const size_t roomBytes = sizeof(uint64_t) * static_cast<size_t>(kMaxTemplates) * static_cast<size_t>(mRoomWords);
    const size_t rankBytes = sizeof(uint16_t) * static_cast<size_t>(mChunkCount);
    void* block = VEL_CALLOC(1, roomBytes + 2 * rankBytes);
    VEL_ASSERT_MSG(block != nullptr, "Entity manager %u: out of memory for its chunk ranks", Id);
    if (block == nullptr)
        mChunkCount = 0;
    mTemplateRoom = static_cast<uint64_t*>(block);
    mChunkRank = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(block) + roomBytes);
    mRankChunk = mChunkRank + mChunkCount;
}

EntityManager& EntityManager::GetManager(ManagerId id)
{
    VEL_ASSERT(id < ManagerId::Count);
    // An id out of range falls back to the World manager, since a reference cannot be null;
    // ForEntity returns null instead.
    const uint32_t index = id < ManagerId::Count ? static_cast<uint32_t>(id) : 0;
    return Managers().mManagers[index];
}

EntityManager* EntityManager::ForEntity(Entity entity)
{
    VEL_ASSERT(entity.mManager < (int)ManagerId::Count);
    // The two-bit field can hold 3, which names no manager.
    if (entity.mManager >= static_cast<uint32_t>(ManagerId::Count))
        return nullptr;
    return &Managers().mManagers[entity.mManager];
}

bool EntityManager::IsAlive(Entity e)
{
    VEL_ASSERT_MSG(e.mIndex < kMaxEntities, "%d index out of bounds", static_cast<int32_t>(e.mIndex));
    // The id's index has 22 bits and can lie far past the generation table, so it is tested before
    // any lookup.
    if (e.mIndex >= kMaxEntities)
        return false;
    const EntityManager* manager = ForEntity(e);
    return manager != nullptr && manager->IsAliveInternal(e);
}

bool IsEntityIdAlive(Entity e)
{
    return EntityManager::IsAlive(e);
}

// Returns an id without components; it gets a row when a type is first added. Freed indices are
// reused oldest first, and only while more than kFreeIndexReuseDelay of them wait, which spreads
// reuse so that a slot's generation wraps later. Once fresh indices run out, the result is Null
// unless enough freed ones are waiting.
Entity EntityManager::CreateEntity()
{
    WriteLockScope lock(mLock);
    int32_t index;
    // Both counters run upward and are reduced modulo kMaxEntities only on access, so their
    // difference is the number of indices waiting.
    if (static_cast<int32_t>(mFreeWrite - mFreeRead) > kFreeIndexReuseDelay)
    {
        index = mFreeIndices[mFreeRead % kMaxEntities];
        ++mFreeRead;
    }
    else
    {
        index = mLastIndex + 1;
        VEL_ASSERT_MSG(index < kMaxEntities, "Out of memory for creating new Entity objects!");
        if (index >= kMaxEntities)
            return Entity::Null();
        mLastIndex = index;
    }
    Entity e;
    e.mIndex = static_cast<uint32_t>(index);
    e.mGeneration = mGeneration[index];
    e.mManager = Id;
    return e;
}

void EntityManager::DestroyEntity(Entity e)
{
    WriteLockScope lock(mLock);
    if (!IsAliveInternal(e))
        return;
    // Makes all copies of the id stale at once; after 255 the 8-bit generation returns to 0.
    ++mGeneration[e.mIndex];
    // Only writers change the count, one at a time under the lock: a plain increment, not a second
    // locked instruction beside the lock's own.
    mDestroyedCount.store(mDestroyedCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // At most 32767 indices are ever handed out, so the ring never overflows.
    mFreeIndices[mFreeWrite % kMaxEntities] = static_cast<int32_t>(e.mIndex);
    ++mFreeWrite;
    // An entity without components comes here too, with the cleared location; RemoveFromChunk ends
    // at its test for an empty chunk.
    RemoveFromChunk(mComponentIndices[e.mIndex]);
    mComponentIndices[e.mIndex] = ComponentIndex{};
}

// The template's mask answers this without touching the chunk. No lock is taken here, so no
// structural change may run at the same time.
bool EntityManager::HasComponent(Entity e, ComponentType type) const
{
    if (!IsAliveInternal(e))
        return false;
    return mTemplates[mComponentIndices[e.mIndex].mTemplateIndex].Has(type);
}


// The fast path for gaining or losing one type, run with the write lock held. True means that the
// change is made or was not needed; false means that no entity was touched and the caller must
// take the general path. It relies on a neighbour entry that an earlier general move left behind.
[[gnu::always_inline]] inline bool EntityManager::MoveOneWordType(Entity e, ComponentType type, bool adding)
{
    // A dead or out-of-range id is left to the general path, which reports it as it always has.
    const uint32_t changedType = type.GetTypeIndex();
    // Index 0 and indices past the table wrap to one unsigned test.
    const uint32_t index = e.mIndex;
    if (index - 1u >= static_cast<uint32_t>(kMaxEntities - 1) || mGeneration[index] != e.mGeneration ||
        changedType >= static_cast<uint32_t>(ComponentManager::kTypeCount))
        return false;
    const ComponentIndex current = mComponentIndices[index];
    if (!current.HasLocation())
        return false;
    // The last move's entry is tried first: changes come in runs of the same type from the same
    // template, and a test the processor predicts lets the reads of the destination go ahead
    // without waiting for the entity's location.
    const uint32_t key = static_cast<uint32_t>(current.mTemplateIndex) << 8 | changedType;
    // The key joins template and type: template 5 and type 3 give 5 * 256 + 3 = 1283. Type indices
    // must stay below 256 for keys to be distinct.
    if (key != mLastMoveKey)
    {
        const TemplateNeighbour neighbour = NeighboursOf(current.mTemplateIndex)[changedType];
        // No move between these templates is known yet; MoveTo finds the destination and records
        // it, so the next such move can stay on this path.
        if (neighbour.mTemplate == 0)
            return false;
        mLastMoveKey = key;
        mLastMove.mTemplate = neighbour.mTemplate;
        mLastMove.mShared = neighbour.mShared;
        mLastMove.mApart = neighbour.mApart;
        mLastMove.mAdding = neighbour.mAdding;
        mLastMove.mWords = neighbour.mWords;
    }
    // One entry per type is enough: a template that has the type can only lose it, and one that
    // lacks it can only gain it.
    const LastMove& last = mLastMove;
    // The entity already has the type it would get, or lacks the one it would lose.
    if (last.mAdding != adding)
        return true;
    Chunk& oldChunk = mChunks[current.mChunkIndex];
    const int32_t oldCount = oldChunk.mCount;
    const int32_t chunkIndex = mTemplateRoomChunk[last.mTemplate];
    const int32_t oldRow = static_cast<int32_t>(current.mIndex);
    // Destination chunk 0 means that no chunk of that template has room; linking a new one is left
    // to MoveTo.
    if (!last.mWords || chunkIndex == 0 || oldRow >= oldCount)
        return false;
    Chunk& chunk = mChunks[chunkIndex];
    const int32_t row = chunk.mCount;
    // A move that fills the destination or opens a full chunk changes where the template's
    // entities go: the general path takes it.
    if (oldCount >= oldChunk.mCapacity || row + 1 >= chunk.mCapacity) [[unlikely]]
        return false;

    // The locations first, so that little is kept across the move of the values: the entity that
    // was last fills the hole (unless the moved row was the last).
    ChunkWordMove move;
    move.mShared = last.mShared;
    move.mApart = last.mApart;
    move.mAdding = adding;
    const Entity filler = Entity::FromWord(
        LoadChunkWord(ChunkWordColumns(oldChunk, move.SourceTypes()), static_cast<size_t>(oldCount - 1)));
    // If the moved row is the last, the filler is the entity itself. Its own location is written
    // after this one and wins; in the other order it would keep pointing at its old row.
    mComponentIndices[filler.mIndex] = current;
    if (oldCount == 1)
        mChainsChanged = true;
    mComponentIndices[index] =
        ComponentIndex{static_cast<uint32_t>(row), last.mTemplate, static_cast<uint16_t>(chunkIndex)};
    // Neither chunk becomes full or stops being full on this path, so no room bit has to change.
    MoveWordRow(chunk, e, oldChunk, oldRow, move);
    return true;
}

// Adds all the types in one move, so several types cost one row move instead of one each.
void EntityManager::AddComponents(Entity e, const ComponentType* types, int32_t count)
{
    WriteLockScope lock(mLock);
    if (count == 1 && MoveOneWordType(e, types[0], true))
        return;
    AddComponentsLocked(e, types, count);
}

// The caller holds the write lock. Types the entity already has stay as they are, and if none is
// missing nothing moves.
void EntityManager::AddComponentsLocked(Entity e, const ComponentType* types, int32_t count)
{
    if (!IsAliveInternal(e)) [[unlikely]]
    {
        VEL_ASSERT(IsAliveInternal( e ));
        return;
    }
    // A copy, because the move overwrites the table entry it comes from.
    const ComponentIndex current = mComponentIndices[e.mIndex];
    ComponentMask mask = mTemplates[current.mTemplateIndex];
    if (mask.HasAll(types, count))
        return;
    mask.Add(types, count);
    // A single type, not yet in the mask, is the one type the move adds.
    MoveTo(e, current, mask, count == 1 ? static_cast<int32_t>(types[0].GetTypeIndex()) : -1);
}

// Both steps share one lock, so no query can run between the new type and its value. If the entity
// already has the type, only the value changes. SetComponent looks the location up again because
// the add may have moved the row.
void EntityManager::AddComponent(Entity e, ComponentType type, const void* value)
{
    WriteLockScope lock(mLock);
    AddComponentsLocked(e, &type, 1);
    SetComponent(e, type, value);
}

void EntityManager::RemoveComponent(Entity e, ComponentType type)
{
    WriteLockScope lock(mLock);
    if (MoveOneWordType(e, type, false))
        return;
    VEL_ASSERT(IsAliveInternal( e ));
    ComponentIndex current;
    // LocationOf also reports a live entity that has no components at all.
    if (!LocationOf(e, current))
        return;
    ComponentMask mask = mTemplates[current.mTemplateIndex];
    if (!mask.Has(type))
        return;
    mask.Remove(type);
    // The empty set has no template: without types the entity belongs in no chunk.
    if (mask.IsEmpty())
        RemoveAllComponentsLocked(e);
    else
        MoveTo(e, current, mask, static_cast<int32_t>(type.GetTypeIndex()));
}

// Gives the destination the type if it lacks it, then copies the value as an explicit set. Nothing
// happens if either entity is dead or the source lacks the type.
void EntityManager::CopyComponent(ComponentType type, Entity source, Entity destination)
{
    WriteLockScope lock(mLock);
    ComponentIndex from;
    if (!IsAliveInternal(destination) || !LocationOf(source, from) || !mTemplates[from.mTemplateIndex].Has(type))
        return;
    AddComponentsLocked(destination, &type, 1);
    // Read the locations after the move: the source may have taken the destination's old row.
    ComponentIndex to;
    if (!LocationOf(destination, to))
        return;
    // The source needs no second check: the add can have changed its row, but not its life or its
    // types.
    from = mComponentIndices[source.mIndex];
    const ComponentInfo* original = ArrayOf(from, type);
    ComponentInfo* componentData = ArrayOf(to, type);
    if (componentData == nullptr || original == nullptr)
        return;
    componentData->Set(static_cast<int32_t>(to.mIndex), original->Get(static_cast<int32_t>(from.mIndex)),
                       static_cast<int32_t>(componentData->mComponentType.GetTypeSize()));
}

// Overwrites a value in place and takes no lock, so AddComponent can call it while holding the
// lock. For a type the entity lacks, ArrayOf asserts and nothing is written.
void EntityManager::SetComponent(Entity e, ComponentType type, const void* value)
{
    ComponentIndex location;
    if (!LocationOf(e, location))
        return;
    if (ComponentInfo* componentData = ArrayOf(location, type))
        componentData->Set(static_cast<int32_t>(location.mIndex), value,
                       static_cast<int32_t>(componentData->mComponentType.GetTypeSize()));
}

void* EntityManager::GetComponent(Entity e, ComponentType type, void* fallback) const
{
    ComponentIndex location;
    // The mask is tested before ArrayOf, so a missing type yields the fallback without a report.
    if (!LocationOf(e, location) || !mTemplates[location.mTemplateIndex].Has(type))
        return fallback;
    ComponentInfo* componentData = ArrayOf(location, type);
    // The address lies inside a packed array: it may be unaligned, and the next structural change
    // can put another entity's value there.
    return componentData != nullptr ? componentData->Get(static_cast<int32_t>(location.mIndex)) : fallback;
}

void EntityManager::RemoveAllComponents(Entity e)
{
    WriteLockScope lock(mLock);
    RemoveAllComponentsLocked(e);
}

// The entity stays alive with a cleared location and can be given types again.
void EntityManager::RemoveAllComponentsLocked(Entity e)
{
    ComponentIndex location;
    if (!LocationOf(e, location))
        return;
    RemoveFromChunk(location);
    mComponentIndices[e.mIndex] = ComponentIndex{};
}

// False without a report for a dead entity, and with one for a live entity that has no row. The
// location is a copy, which the next structural change can make stale.
bool EntityManager::LocationOf(Entity e, ComponentIndex& location) const
{
    if (!IsAliveInternal(e))
        return false;
    location = mComponentIndices[e.mIndex];
    if (!location.HasLocation()) [[unlikely]]
    {
        ReportNoLocation();
        return false;
    }
    return true;
}

ComponentInfo* EntityManager::ArrayOf(ComponentIndex location, ComponentType type) const
{
    ComponentInfo* componentData = mChunks[location.mChunkIndex].GetComponentInfo(type);
    VEL_ASSERT_MSG(componentData, "EntityManager Error");
    return componentData;
}

// Removes a row and corrects the entity that fills it; the removed entity's own location is left
// to the caller.
void EntityManager::RemoveFromChunk(ComponentIndex location)
{
    Chunk& chunk = mChunks[location.mChunkIndex];
    if (chunk.mCount == 0)
        return;
    const int32_t row = static_cast<int32_t>(location.mIndex);
    // Taken before the removal changes the count. With capacity 100, going from 100 rows to 99
    // sets the room bit, while going from 99 to 98 finds it set already.
    const bool wasFull = chunk.mCount >= chunk.mCapacity;
    chunk.RemoveEntity(row);
    if (wasFull)
        SetRoom(location.mTemplateIndex, location.mChunkIndex, true);
    // The empty chunk stays in its chain until Update, so a chunk listed by an earlier query keeps
    // its component types until then.
    if (chunk.mCount == 0)
        mChainsChanged = true;
    // The former last row now fills the hole (unless the removed row was the last).
    if (row < chunk.mCount)
        mComponentIndices[chunk.pEntities[row].mIndex] = location;
}

// Records that the two templates differ by this one type, in both directions, so the move back
// needs no search either. The counts hold for both entries; only the target and the direction
// differ.
void EntityManager::LinkNeighbours(int32_t templateIndex, int32_t neighbour, int32_t changedType)
{
    const uint64_t mask = mTemplates[templateIndex].mBits;
    const uint64_t other = mTemplates[neighbour].mBits;
    const uint64_t changed = uint64_t{1} << changedType;
    TemplateNeighbour entry;
    // Counts the types below the changed one, which is its position in the wider set. For types 1,
    // 4 and 6 with 4 changing, the lower bits keep only type 1, so mApart is 1 and mShared is 2.
    entry.mApart = static_cast<uint8_t>(std::popcount((mask | other) & (changed - 1)));
    entry.mShared = static_cast<uint8_t>(std::popcount(mask & other)) & 0x3Fu;
    // A single type outside kChunkWordTypeBits on either side bars this pair from MoveOneWordType.
    entry.mWords = ((mask | other) & ~kChunkWordTypeBits) == 0;
    entry.mTemplate = static_cast<uint16_t>(neighbour);
    entry.mAdding = (other & changed) != 0;
    NeighboursOf(templateIndex)[changedType] = entry;
    entry.mTemplate = static_cast<uint16_t>(templateIndex);
    entry.mAdding = (mask & changed) != 0;
    NeighboursOf(neighbour)[changedType] = entry;
}

// Puts the entity into a chunk of the template for `mask`, making the template or a chunk when
// needed, and also places an entity that has no row yet. `changedType` is the only type that
// differs, or -1. The steps that can run out of room come before any row is touched, so on failure
// the entity keeps its old row and values.
void EntityManager::MoveTo(Entity e, ComponentIndex current, ComponentMask mask, int32_t changedType)
{
    // A move of one type finds its destination in the neighbour table; other moves, and the first
    // between two templates, compare the masks.
    const bool neighbour = HasNeighbourEntry(current.mTemplateIndex, changedType);
    int32_t templateIndex = neighbour ? NeighboursOf(current.mTemplateIndex)[changedType].mTemplate : 0;
    if (templateIndex == 0)
    {
        templateIndex = FindTemplate(mask);
        if (templateIndex == 0)
            templateIndex = MakeTemplate(mask);
        if (neighbour && templateIndex != 0)
            LinkNeighbours(current.mTemplateIndex, templateIndex, changedType);
    }
    int32_t chunkIndex = templateIndex != 0 ? mTemplateRoomChunk[templateIndex] : 0;
    // A template just made already has its first chunk; this links a further one when the existing
    // chunks are all full.
    if (chunkIndex == 0 && templateIndex != 0)
        chunkIndex = LinkChunkAtEnd(templateIndex, mask);
    if (chunkIndex == 0)
    {
        VEL_ASSERT_FAIL_MSG("Invalid component index!");
        return;
    }

    Chunk& chunk = mChunks[chunkIndex];
    VEL_ASSERT(chunk.mCount < chunk.mCapacity);
    int32_t row;
    if (current.HasLocation())
    {
        Chunk& oldChunk = mChunks[current.mChunkIndex];
        // The sets differ, so the templates and their chunks do too; the row move below works
        // between two separate chunks.
        VEL_ASSERT(current.mChunkIndex != chunkIndex);
        const int32_t oldRow = static_cast<int32_t>(current.mIndex);
        const int32_t oldCount = oldChunk.mCount;
        VEL_ASSERT(oldRow < oldCount && oldChunk.pEntities[oldRow] == e);
        row = MoveEntityRow(chunk, e, oldChunk, oldRow);
        // An unchanged count means that no row was taken out, so there is no hole to repair.
        if (oldChunk.mCount != oldCount)
        {
            // Only a chunk that was full gains room: the others have their room bit already.
            if (oldCount >= oldChunk.mCapacity)
                SetRoom(current.mTemplateIndex, current.mChunkIndex, true);
            // The former last row now fills the hole (unless the moved row was the last).
            if (oldRow < oldChunk.mCount)
                mComponentIndices[oldChunk.pEntities[oldRow].mIndex] = current;
            else if (oldChunk.mCount == 0)
                mChainsChanged = true;
        }
    }
    else
    {
        row = chunk.AddEntity(e);
    }
    // The row that fills the chunk clears its room bit here, and SetRoom turns mTemplateRoomChunk
    // to the next chunk with room, or to 0.
    if (chunk.mCount >= chunk.mCapacity)
        SetRoom(templateIndex, chunkIndex, false);
    mComponentIndices[e.mIndex] = ComponentIndex{static_cast<uint32_t>(row), static_cast<uint16_t>(templateIndex),
                                                 static_cast<uint16_t>(chunkIndex)};
}

// Makes a template together with its first chunk, because Query and Update expect a template with
// types to have one. If no chunk is left, the template index is given back and the result is 0.
int32_t EntityManager::MakeTemplate(ComponentMask mask)
{
    const int32_t templateIndex = AllocateTemplate();
    if (templateIndex == 0)
        return 0;
    const int32_t firstChunk = AllocateChunk();
    if (firstChunk == 0)
    {
        ReleaseTemplate(templateIndex);
        return 0;
    }
    // Written only once a chunk is secured, so a failed attempt leaves no mask for FindTemplate to
    // find.
    mTemplates[templateIndex] = mask;
    mTemplateFirstChunk[templateIndex] = firstChunk;
    LinkChunk(templateIndex, firstChunk, mask);
    return templateIndex;
}

int32_t EntityManager::LinkChunkAtEnd(int32_t templateIndex, ComponentMask mask)
{
    const int32_t chunkIndex = AllocateChunk();
    if (chunkIndex == 0)
        return 0;
    // Must come before LinkChunk, which makes the new chunk the template's last and so loses the
    // old end of the chain.
    mChunks[mTemplateLastChunk[templateIndex]].mNextChunkIndex = chunkIndex;
    LinkChunk(templateIndex, chunkIndex, mask);
    return chunkIndex;
}

// Returns the chunk with room that has the lowest rank. Ranks rise along a chain, so that is the
// earliest one: if word 0 is empty and the lowest set bit of word 1 is bit 5, the rank is 64 + 5 =
// 69.
int32_t EntityManager::FirstChunkWithRoom(int32_t templateIndex) const
{
    const uint64_t* room = RoomOf(templateIndex);
    for (int32_t word = 0; word < mRoomWords; ++word)
    {
        if (room[word] != 0)
            return mRankChunk[word * 64 + std::countr_zero(room[word])];
    }
    return 0;
}

// The step shared by first and later chunks: it prepares the chunk and enters it in the rank and
// room tables. Linking it to the chunk before it is the caller's task.
void EntityManager::LinkChunk(int32_t templateIndex, int32_t chunkIndex, ComponentMask mask)
{
    InitChunk(mChunks[chunkIndex], mask);
    mChainsChanged = true;
    // The new rank follows those of all templates, so a chain's ranks may have gaps. If template 1
    // holds ranks 1 and 2 and template 2 holds 3, a chunk added to template 1 gets 4, and Query
    // must follow the links.
    mRanksInChainOrder = false;
    // Chunks are unlinked only by Update, which ranks the chains afresh: until then every chunk
    // linked takes a rank of its own, and there are fewer chunks than kMaxChunks.
    const int32_t rank = ++mRankCount;
    mChunkRank[chunkIndex] = static_cast<uint16_t>(rank);
    mRankChunk[rank] = static_cast<uint16_t>(chunkIndex);
    mTemplateLastChunk[templateIndex] = chunkIndex;
    ++mTemplateChunkCount[templateIndex];
    // Comes last because SetRoom looks up the rank stored above.
    SetRoom(templateIndex, chunkIndex, mChunks[chunkIndex].mCapacity > 0);
}

// Sets or clears the chunk's room bit and keeps mTemplateRoomChunk at the template's earliest
// chunk with room. Gaining room takes one comparison of ranks; losing it takes a search only when
// the chunk was the remembered one.
void EntityManager::SetRoom(int32_t templateIndex, int32_t chunkIndex, bool room)
{
    const uint32_t rank = mChunkRank[chunkIndex];
    uint64_t& word = RoomOf(templateIndex)[rank / 64];
    const uint64_t bit = uint64_t{1} << (rank % 64);
    // The bit changes before the search below, which would otherwise find the same chunk again.
    // Rank 70 is bit 6 of word 1.
    word = room ? word | bit : word & ~bit;
    int32_t& first = mTemplateRoomChunk[templateIndex];
    if (room)
    {
        if (first == 0 || rank < mChunkRank[first])
            first = chunkIndex;
    }
    else if (first == chunkIndex)
    {
        first = FirstChunkWithRoom(templateIndex);
    }
}

// Numbers the chunks from 1 along each chain, one template after another, so that a template's
// ranks are consecutive: chains of two and three chunks get ranks 1 to 2 and 3 to 5. The counts,
// last chunks and room bits are rebuilt from the links on the way.
void EntityManager::RankChains()
{
    std::fill_n(mChunkRank, mChunkCount, 0);
    mRankCount = 0;
    for (int32_t t = 1; t < mTemplateCount; ++t)
    {
        if (mTemplates[t].IsEmpty())
            continue;
        // Old bits stand for old ranks and mean nothing under the new numbering. The remembered
        // chunk is reset too, because SetRoom compares ranks against it.
        std::fill_n(RoomOf(t), mRoomWords, 0);
        mTemplateRoomChunk[t] = 0;
        mTemplateChunkCount[t] = 0;
        for (int32_t c = mTemplateFirstChunk[t]; c > 0; c = mChunks[c].mNextChunkIndex)
        {
            ++mTemplateChunkCount[t];
            const int32_t rank = ++mRankCount;
            mChunkRank[c] = static_cast<uint16_t>(rank);
            mRankChunk[rank] = static_cast<uint16_t>(c);
            mTemplateLastChunk[t] = c;
            SetRoom(t, c, mChunks[c].mCount < mChunks[c].mCapacity);
        }
    }
    mRanksInChainOrder = true;
}

// A linear search for moves that the neighbour table cannot answer. Released templates have an
// empty mask, so they do not match a set with types.
int32_t EntityManager::FindTemplate(ComponentMask mask) const
{
    for (int32_t t = 1; t < mTemplateCount; ++t)
    {
        if (mTemplates[t] == mask)
            return t;
    }
    return 0;
}

// Released indices are reused before new ones are taken. They are chained through
// mTemplateFirstChunk: after releasing 7 and then 4, entry 0 holds 4, entry 4 holds 7 and entry 7
// holds 0.
int32_t EntityManager::AllocateTemplate()
{
    const int32_t released = mTemplateFirstChunk[0];
    if (released != 0)
    {
        mTemplateFirstChunk[0] = mTemplateFirstChunk[released];
        mTemplateFirstChunk[released] = 0;
        return released;
    }
    VEL_ASSERT_MSG(mTemplateCount < kMaxTemplates, "Exceeded kMaxTemplates");
    if (mTemplateCount >= kMaxTemplates)
        return 0;
    return mTemplateCount++;
}

// Clears what still refers to the template before its index can be reused; a leftover neighbour
// entry would send entities to a template with other types.
void EntityManager::ReleaseTemplate(int32_t templateIndex)
{
    // The remembered move may start or end at this template.
    mLastMoveKey = 0;
    for (int32_t type = 0; type < ComponentManager::kTypeCount; ++type)
    {
        TemplateNeighbour& neighbour = NeighboursOf(templateIndex)[type];
        // LinkNeighbours writes entries in pairs under the same type, so the other template's
        // entry for this type is the one that points back.
        if (neighbour.mTemplate != 0)
            NeighboursOf(neighbour.mTemplate)[type] = TemplateNeighbour{};
        neighbour = TemplateNeighbour{};
    }
    mTemplates[templateIndex] = ComponentMask{};
    std::fill_n(RoomOf(templateIndex), mRoomWords, 0);
    mTemplateLastChunk[templateIndex] = 0;
    mTemplateRoomChunk[templateIndex] = 0;
    mTemplateChunkCount[templateIndex] = 0;
    // The slot now holds a list link, not a chunk. The mask emptied above keeps Query, Update and
    // RankChains from following it.
    mTemplateFirstChunk[templateIndex] = mTemplateFirstChunk[0];
    mTemplateFirstChunk[0] = templateIndex;
}

int32_t EntityManager::AllocateChunk()
{
    // Chunk 0 heads the free list; it is never handed out.
    const int32_t head = mChunkCount > 0 ? mChunks[0].mNextChunkIndex : 0;
    VEL_ASSERT_MSG(head != 0, "Out of chunk memory");
    if (head == 0)
        return 0;
    mChunks[0].mNextChunkIndex = mChunks[head].mNextChunkIndex;
    return head;
}

// Puts the chunk at the head of the free list, to be reused next. It must hold no rows, since no
// values are destroyed here, and the caller must read mNextChunkIndex first because it is
// overwritten.
void EntityManager::FreeChunk(int32_t chunkIndex)
{
    Chunk& chunk = mChunks[chunkIndex];
    chunk.mCapacity = 0;
    chunk.mCount = 0;
    chunk.mComponents = Span<ComponentInfo>();
    chunk.mNextChunkIndex = mChunks[0].mNextChunkIndex;
    mChunks[0].mNextChunkIndex = chunkIndex;
}

// Templates that are empty or carry SkipUpdate never match; a null list matches all the others.
bool EntityManager::Matches(ComponentMask mask, const ComponentType* types, int32_t count) const
{
    if (mask.IsEmpty() || mask.Has(ComponentManager::SkipUpdate))
        return false;
    if (types == nullptr)
        return true;
    for (int32_t i = 0; i < count; ++i)
    {
        // A required type fails when absent and an excluded one when present: in both cases the
        // two answers are equal.
        if (mask.Has(types[i]) == types[i].IsExcluded())
            return false;
    }
    return true;
}

// Counts the matching chunks, reserves that many pointers in the shared buffer, then fills them
// in. The read lock keeps the chains unchanged between the two passes while other queries run
// alongside. Chunks are not tested for rows, so the list may contain empty ones.
ChunkList EntityManager::Query(const char* name, const ComponentType* types, int32_t count)
{
    ReadLockScope lock(mLock);
    int32_t found = 0;
    for (int32_t t = 0; t < mTemplateCount; ++t)
    {
        if (!Matches(mTemplates[t], types, count))
            continue;
        VEL_ASSERT(mTemplateFirstChunk[t] > 0);
        found += mTemplateChunkCount[t];
    }

    // Reserve room for the pointers, never past the end of the buffer.
    constexpr int32_t kPointerSize = static_cast<int32_t>(sizeof(Chunk*));
    int32_t offset = mQueryBufferUsed.load(std::memory_order_relaxed);
    int32_t granted;
    do
    {
        // Worked out afresh on each try, since a failed exchange reloads `offset`. With 8-byte
        // pointers, 16 bytes left and 5 chunks found, 2 are granted.
        granted = std::clamp((mQueryBufferSize - offset) / kPointerSize, 0, found);
    } while (!mQueryBufferUsed.compare_exchange_weak(offset, offset + granted * kPointerSize,
                                                      std::memory_order_relaxed));
    VEL_ASSERT_MSG(granted == found, "Query buffer full: %s gets %d of %d chunks", name != nullptr ? name : "",
                   granted, found);

    ChunkList result;
    result.mCount = granted;
    result.mChunks = reinterpret_cast<Chunk**>(mQueryBuffer + offset);
    int32_t filled = 0;
    for (int32_t t = 0; t < mTemplateCount && filled < granted; ++t)
    {
        if (!Matches(mTemplates[t], types, count))
            continue;
        if (mRanksInChainOrder)
        {
            // With consecutive ranks, the entries from the first chunk's rank onward are the whole
            // chain in link order, so the chunks themselves need not be read.
            const uint16_t* chain = mRankChunk + mChunkRank[mTemplateFirstChunk[t]];
            const int32_t take = std::min(mTemplateChunkCount[t], granted - filled);
            for (int32_t i = 0; i < take; ++i)
                result.mChunks[filled++] = &mChunks[chain[i]];
            continue;
        }
        for (int32_t c = mTemplateFirstChunk[t]; c > 0 && filled < granted; c = mChunks[c].mNextChunkIndex)
            result.mChunks[filled++] = &mChunks[c];
    }
    if (found > 0 && name != nullptr)
        RecordQuery(name, result);
    return result;
}

// Queries run side by side under the read lock, so each claims its record by an atomic exchange
// and then writes it alone. Once the records are used up, further queries are not recorded.
void EntityManager::RecordQuery(const char* name, const ChunkList& chunks)
{
    // Take a slot only while one is left, so the count never passes the number of records.
    int32_t queryRecordIndex = mQueryRecordCount.load(std::memory_order_relaxed);
    do
    {
        if (queryRecordIndex >= kMaxQueryRecords)
        {
            VEL_ASSERT(queryRecordIndex < kMaxQueryRecords);
            return;
        }
    } while (!mQueryRecordCount.compare_exchange_weak(queryRecordIndex, queryRecordIndex + 1,
                                                       std::memory_order_relaxed));
    VEL_ASSERT_MSG(chunks.mCount <= QueryRecord::kMaxChunks, "Query record %s keeps %d of %d chunks", name,
                   QueryRecord::kMaxChunks, chunks.mCount);
    QueryRecord& record = mQueryRecords[queryRecordIndex];
    record.mName = name;
    record.mChunkCount = std::min(chunks.mCount, QueryRecord::kMaxChunks);
    for (int32_t i = 0; i < record.mChunkCount; ++i)
        record.mChunkIndices[i] = static_cast<int32_t>(chunks.mChunks[i] - mChunks);
}

// Ends the use of all earlier query results, so it must not run while one is still being read.
// After that it frees empty chunks, and templates left without any chunk that holds entities.
void EntityManager::Update(float dt)
{
    (void)dt;
    WriteLockScope lock(mLock);
    // Done before the early return below; otherwise the buffer would fill up over updates in which
    // no chain changed.
    mQueryBufferUsed.store(0, std::memory_order_relaxed);
    // With no chunk linked or emptied since the last Update there is nothing to unlink, and the
    // ranks and room bits are those a ranking would give.
    if (!mChainsChanged)
        return;
    mChainsChanged = false;
    for (int32_t t = 1; t < mTemplateCount; ++t)
    {
        if (mTemplates[t].IsEmpty())
            continue;
        const int32_t firstChunkIndex = mTemplateFirstChunk[t];
        VEL_ASSERT(firstChunkIndex > 0);
        if (firstChunkIndex <= 0)
            continue;
        Chunk& firstChunk = mChunks[firstChunkIndex];

        // Unlink the empty chunks after the first.
        int32_t previous = firstChunkIndex;
        int32_t chunkIndex = firstChunk.mNextChunkIndex;
        VEL_ASSERT(chunkIndex != 0);
        while (chunkIndex > 0)
        {
            // Read first, because FreeChunk reuses the field for the free list.
            const int32_t nextChunkIndex = mChunks[chunkIndex].mNextChunkIndex;
            VEL_ASSERT(nextChunkIndex != 0);
            if (mChunks[chunkIndex].mCount == 0)
            {
                // `previous` stays where it is, so a run of empty chunks drops out link by link:
                // A, empty, empty, D becomes A, D.
                mChunks[previous].mNextChunkIndex = nextChunkIndex;
                FreeChunk(chunkIndex);
            }
            else
            {
                previous = chunkIndex;
            }
            chunkIndex = nextChunkIndex;
        }

        // The first chunk comes last: the chunks still linked after it all hold entities, so its
        // successor can take its place. Without a successor the template goes as well.
        if (firstChunk.mCount == 0)
        {
            if (firstChunk.mNextChunkIndex == kEndOfChain)
            {
                ReleaseTemplate(t);
            }
            else
            {
                VEL_ASSERT(mChunks[firstChunk.mNextChunkIndex].mCount != 0);
                mTemplateFirstChunk[t] = firstChunk.mNextChunkIndex;
            }
            FreeChunk(firstChunkIndex);
        }
    }
    // Unlinking leaves the ranks, counts, last chunks and room bits out of date; this rebuilds
    // them and lets Query copy ranks again.
    RankChains();
}

// CleanUpAll leaves the pointers null, so a missing SystemsManager is made anew here and the
// systems can be started again.
void EntityManager::InitializeSystems()
{
    for (EntityManager& manager : Managers().mManagers)
    {
        if (manager.mSystemsManager == nullptr)
            manager.mSystemsManager = VEL_NEW(SystemsManager, &manager);
        if (manager.mSystemsManager != nullptr)
            manager.mSystemsManager->Initialize();
        else
            VEL_LOG(kLogError, "Entity manager %u: out of memory for its systems", manager.Id);
    }
}

// Drops the queued commands and removes the systems, but leaves entities and chunks as they are.
// Clearing the pointer keeps the destructor from deleting the systems again.
void EntityManager::CleanUpAll()
{
    for (EntityManager& manager : Managers().mManagers)
    {
        manager.mCommandBuffer.Clear();
        if (manager.mSystemsManager != nullptr)
        {
            manager.mSystemsManager->CleanUp();
            VEL_DELETE(manager.mSystemsManager);
            manager.mSystemsManager = nullptr;
        }
    }
}

// A dead entity gives the same cleared location as a live one without components.
ComponentIndex EntityManager::GetComponentIndex(Entity e) const
{
    return IsAliveInternal(e) ? mComponentIndices[e.mIndex] : ComponentIndex{};
}

uint8_t EntityManager::GetGeneration(uint32_t index) const
{
    return index < static_cast<uint32_t>(kMaxEntities) ? mGeneration[index] : 0;
}

ComponentMask EntityManager::GetTemplateMask(int32_t templateIndex) const
{
    return templateIndex >= 0 && templateIndex < kMaxTemplates ? mTemplates[templateIndex] : ComponentMask{};
}

// Index 0 is accepted too, though that chunk only heads the free list and holds no entities.
Chunk* EntityManager::GetChunk(int32_t chunkIndex) const
{
    return chunkIndex >= 0 && chunkIndex < mChunkCount ? &mChunks[chunkIndex] : nullptr;
}

}  // namespace vel
