#pragma once
// EntityManager: hands out entity ids, remembers where each live entity's component values are
// (template, chunk, row), and moves an entity between templates when its set of component types
// changes. A template is one distinct ComponentMask with the chain of chunks holding the entities
// that have exactly those types. There are exactly three managers, one per ManagerId, on static
// buffers made before first use and destroyed at exit (2, 1, 0); nothing in a manager allocates
// after start-up except its SystemsManager, which Init creates (InitializeSystems again after a
// CleanUpAll) and CleanUpAll deletes.
//
// Capacities and what happens past them (each reported through the assertion hook):
// - 32767 live ids: CreateEntity then returns the Null entity. A destroyed index is reused only
//   after more than 512 others wait behind it, first in first out, so a stale id stays stale.
// - 1023 templates and the chunk buffer (manager 0: 252 chunks of 4096 bytes, 1: 30, 2: 6): a
//   change that needs a template or chunk past them leaves the entity where it was. A location
//   names its chunk in 16 bits: of a buffer of more than kMaxChunks chunks the rest is unused
//   (reported).
// - The query buffer (16384, 8192, 4096 chunk pointers between two Updates), 128 named query
//   records per step and 129 chunk indices per record: a query returns and records what fits.
// Empty chunks and templates are released by the next Update, so an entity that leaves and
// re-enters a template within a step does not churn chunks.
//
// An entity goes to the first chunk of its template's chain that has room, a new chunk linked at
// the end when all are full. The manager keeps that answer for every template (see mChunkRank), so
// creation, destruction and moves take the same time however long the chains are. A move that
// adds or removes one type finds its template in a table kept per template and type, so it takes
// the same time however many templates there are.
//
// Locking: the write lock covers creation, destruction, changes to an entity's set of types and
// Update; queries take the read lock, so many workers may query at once. The lock gives its writer
// bias (ReadWriteLock.h) to a thread that makes changes in long runs, which then pays no locked
// instruction per change until another thread queries or changes. Liveness tests and
// reading or writing one value take no lock: they are safe while no structural change runs on the
// same manager. While systems run on workers, structural changes go through mCommandBuffer.
//
// Component addresses (GetComponent, chunk lists) stay valid until the entity moves, a row of its
// chunk is removed, or (for chunk lists) the next Update.
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentMask.h"
#include "Code/ECS/Entity.h"
#include "Code/ECS/EntityCommandBuffer.h"
#include "Code/Helpers/ReadWriteLock.h"

#include <atomic>
#include <cstdint>

namespace vel
{

struct Chunk;
struct ComponentInfo;
class SystemsManager;

// Where an entity's values are. All zero: the entity has no components (chunk 0 never holds rows).
struct ComponentIndex
{
    uint32_t mIndex = 0;  // row in the chunk
    uint16_t mTemplateIndex = 0;
    uint16_t mChunkIndex = 0;

    bool HasLocation() const { return mChunkIndex != 0; }
};

// The chunks a query found, in the manager's query buffer until the manager's next Update.
struct ChunkList
{
    int32_t mCount = 0;
    Chunk** mChunks = nullptr;
};

// The debug record of one named query of the current step.
struct QueryRecord
{
    static constexpr int32_t kMaxChunks = 129;

    const char* mName = nullptr;  // the caller's text, not copied
    int32_t mChunkCount = 0;      // indices stored, at most kMaxChunks
    int32_t mChunkIndices[kMaxChunks] = {};
};

class EntityManager
{
public:
    static constexpr int32_t kMaxEntities = 32768;
    static constexpr int32_t kMaxTemplates = 1024;
    // Chunks a manager can use, chunk 0 included.
    static constexpr int32_t kMaxChunks = 65536;
    static constexpr int32_t kMaxQueryRecords = 128;
    // Freed indices wait until more than this many are queued before they are reused.
    static constexpr int32_t kFreeIndexReuseDelay = 512;

    EntityManager() = default;
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // Sets up an empty manager over the given buffers (the chunk buffer aligned for Chunk, the query
    // buffer a whole number of chunk pointers), with the bookkeeping its chunk count needs. Of a
    // chunk buffer that is not aligned, the chunks start at its first aligned byte (reported).
    void Init(ManagerId id, void* buffer, int32_t bufferSize, void* queryBuffer, int32_t queryBufferSize);

    static EntityManager& GetManager(ManagerId id);
    // The entity's manager; null (after the report) for manager bits 3.
    static EntityManager* ForEntity(Entity entity);
    // Whether the entity is alive in its own manager.
    static bool IsAlive(Entity e);
    // Whether the entity's index and generation are live here; the manager bits are not looked at.
    bool IsAliveInternal(Entity e) const;
    // Grows with every destruction here and with Init: while it has not changed, every entity
    // found alive here is alive still, so a caller checking many again may skip them.
    uint64_t GetDestroyedCount() const { return mDestroyedCount.load(std::memory_order_relaxed); }

    // A new entity without components, or the Null entity when no index is left.
    Entity CreateEntity();
    void DestroyEntity(Entity e);

    bool HasComponent(Entity e, ComponentType type) const;
    // Moves the entity to the template with the types added, with constructed values for the new
    // types; nothing when it has them all.
    void AddComponents(Entity e, const ComponentType* types, int32_t count);
    // Adds the type and writes the value (TypeSize bytes at `value`).
    void AddComponent(Entity e, ComponentType type, const void* value);
    // Removing the entity's last type takes it out of every chunk (as RemoveAllComponents).
    void RemoveComponent(Entity e, ComponentType type);
    // Gives the destination the source's value of the type, adding the type when needed.
    void CopyComponent(ComponentType type, Entity source, Entity destination);
    // Overwrites the entity's value of a type it has (an explicit set: a flash restarts).
    void SetComponent(Entity e, ComponentType type, const void* value);
    // The address of the entity's value, or `fallback`.
    void* GetComponent(Entity e, ComponentType type, void* fallback) const;
    void RemoveAllComponents(Entity e);

    // The chunks of every template in use that holds each listed type (lacks it, for a type with
    // the exclude flag; a null list matches every template), in ascending template order and each
    // chain from its first chunk. Templates with SkipUpdate are never returned. A named query that
    // found chunks is recorded for the step.
    ChunkList Query(const char* name, const ComponentType* types, int32_t count);
    // Per-step maintenance: resets the query buffer and releases empty chunks and templates.
    void Update(float dt);

    // Creates and initialises the systems of managers 0, 1, 2 (at start-up).
    static void InitializeSystems();
    // For managers 0, 1, 2: discards the pending commands, cleans up and deletes the systems.
    static void CleanUpAll();

    // The entity's location; no location for a dead entity.
    ComponentIndex GetComponentIndex(Entity e) const;
    uint8_t GetGeneration(uint32_t index) const;
    ComponentMask GetTemplateMask(int32_t templateIndex) const;
    int32_t GetTemplateCount() const { return mTemplateCount; }
    // The first chunk of the template's chain (0: none); 0 for an index outside the templates.
    int32_t GetTemplateFirstChunk(int32_t templateIndex) const
    {
        return templateIndex >= 0 && templateIndex < kMaxTemplates ? mTemplateFirstChunk[templateIndex] : 0;
    }
    Chunk* GetChunk(int32_t chunkIndex) const;
    int32_t GetChunkCount() const { return mChunkCount; }
    int32_t GetQueryBufferUsed() const { return mQueryBufferUsed.load(std::memory_order_relaxed); }
    SystemsManager* GetSystemsManager() const { return mSystemsManager; }

    EntityCommandBuffer mCommandBuffer;
    uint32_t Id = 0;  // this manager's ManagerId
    // Records of the current step; the code that runs a manager's systems sets the count to 0.
    std::atomic<int32_t> mQueryRecordCount{0};
    QueryRecord mQueryRecords[kMaxQueryRecords];

private:
    // The live entity's location; false for a dead entity, and (reported) for one without location.
    bool LocationOf(Entity e, ComponentIndex& location) const;
    // The array of the type in the location's chunk, or null (reported).
    ComponentInfo* ArrayOf(ComponentIndex location, ComponentType type) const;

    // Under the write lock.
    void AddComponentsLocked(Entity e, const ComponentType* types, int32_t count);
    void RemoveAllComponentsLocked(Entity e);
    // Moves the entity to the template of the mask; where no room can be had it stays (reported).
    // `changedType` is the index of the one type the mask adds to or removes from the current
    // template's, or -1 when it differs otherwise.
    void MoveTo(Entity e, ComponentIndex current, ComponentMask mask, int32_t changedType);
    // The entry of the neighbour table: a template one type away from another, and how a row moves
    // between them.
    struct TemplateNeighbour
    {
        uint16_t mTemplate = 0;   // 0: not looked up yet
        uint8_t mApart = 0;       // the place of the type among the types of the larger mask
        uint8_t mShared : 6 = 0;  // the number of types both masks have
        uint8_t mAdding : 1 = 0;  // whether the neighbour is the one with the type
        uint8_t mWords : 1 = 0;   // whether every type of both holds 4-byte values (ChunkWordMove.h)
    };
    // Whether a move from the template changing one type has a neighbour table entry.
    static bool HasNeighbourEntry(int32_t templateIndex, int32_t changedType)
    {
        return templateIndex != 0 && changedType >= 0 && changedType < ComponentManager::kTypeCount;
    }
    // Adds (`adding`) or removes the type as AddComponentsLocked and RemoveComponent do, where the
    // neighbour table knows the destination, both templates hold only words and the destination
    // has a chunk with room: the usual change, made without a call. False, having changed nothing,
    // where the general path must take it.
    bool MoveOneWordType(Entity e, ComponentType type, bool adding);
    // Records two templates one type apart as neighbours both ways.
    [[gnu::cold]] void LinkNeighbours(int32_t templateIndex, int32_t neighbour, int32_t changedType);
    // A new template of the mask with its first chunk, or 0 when either cannot be had.
    [[gnu::cold]] int32_t MakeTemplate(ComponentMask mask);
    // A new chunk linked at the end of the template's chain, or 0 when none is free.
    int32_t LinkChunkAtEnd(int32_t templateIndex, ComponentMask mask);
    void RemoveFromChunk(ComponentIndex location);
    // The first chunk of the template's chain with a free row, or 0 when all are full.
    int32_t FirstChunkWithRoom(int32_t templateIndex) const;
    // Lays out a chunk taken for the template and links it at the end of its chain.
    void LinkChunk(int32_t templateIndex, int32_t chunkIndex, ComponentMask mask);
    void SetRoom(int32_t templateIndex, int32_t chunkIndex, bool room);
    // Ranks every chain's chunks afresh, in template order, and records which have room.
    void RankChains();
    void AllocateRanks();
    uint64_t* RoomOf(int32_t templateIndex) const
    {
        return mTemplateRoom + static_cast<size_t>(templateIndex) * static_cast<size_t>(mRoomWords);
    }
    TemplateNeighbour* NeighboursOf(int32_t templateIndex)
    {
        return mTemplateNeighbours + static_cast<size_t>(templateIndex) * ComponentManager::kTypeCount;
    }
    int32_t FindTemplate(ComponentMask mask) const;
    int32_t AllocateTemplate();
    void ReleaseTemplate(int32_t templateIndex);
    int32_t AllocateChunk();
    void FreeChunk(int32_t chunkIndex);
    // Under the read lock.
    bool Matches(ComponentMask mask, const ComponentType* types, int32_t count) const;
    void RecordQuery(const char* name, const ChunkList& chunks);

    SystemsManager* mSystemsManager = nullptr;
    ReadWriteLock mLock;
    int32_t mLastIndex = 0;  // the highest index handed out so far
    uint8_t mGeneration[kMaxEntities] = {};
    std::atomic<uint64_t> mDestroyedCount{0};
    uint32_t mFreeRead = 0;   // indices taken from the free ring
    uint32_t mFreeWrite = 0;  // indices put into the free ring
    int32_t mFreeIndices[kMaxEntities] = {};
    ComponentIndex mComponentIndices[kMaxEntities] = {};
    int32_t mTemplateCount = 1;  // template 0 is never used
    ComponentMask mTemplates[kMaxTemplates] = {};  // a released template has the empty mask
    // The first chunk of each template's chain; entry 0 heads the list of released templates.
    int32_t mTemplateFirstChunk[kMaxTemplates] = {};
    int32_t mChunkCount = 0;
    Chunk* mChunks = nullptr;  // chunk 0 heads the free list and never holds rows
    // Where a template's entities go. The chunks in chains have ranks ascending along each chain:
    // RankChains numbers them 1, 2, ... after Update has unlinked the empty ones, and a chunk linked
    // later gets the next rank, so ranks stay below the chunk count. A template's room bits (one
    // word per 64 chunks of the buffer) have bit r set while the chunk of rank r is in its chain and
    // has a free row; the lowest set bit is the chunk the walk from the chain's first chunk would
    // stop at. Init allocates the three arrays in one block, sized for the chunk count.
    int32_t mRankCount = 0;
    int32_t mRoomWords = 0;
    uint64_t* mTemplateRoom = nullptr;  // kMaxTemplates x mRoomWords
    uint16_t* mChunkRank = nullptr;     // per chunk; 0 for a free chunk
    uint16_t* mRankChunk = nullptr;     // per rank
    int32_t mTemplateLastChunk[kMaxTemplates] = {};
    // The chunk of each template's lowest room bit, or 0: the answer kept ready, as a move reads it
    // far more often than a chunk fills or opens up.
    int32_t mTemplateRoomChunk[kMaxTemplates] = {};
    // The chunks in each template's chain, so that a query sizes its list without walking them.
    int32_t mTemplateChunkCount[kMaxTemplates] = {};
    // Whether a chunk was linked or lost its last row since the last Update.
    bool mChainsChanged = false;
    // Whether every chain's chunks hold consecutive ranks in chain order (RankChains gives them
    // so; a chunk linked later takes a rank past them all): a query then copies each template's
    // chunks from mRankChunk instead of stepping from chunk to chunk along its chain.
    bool mRanksInChainOrder = true;
    int32_t mQueryBufferSize = 0;
    std::atomic<int32_t> mQueryBufferUsed{0};
    uint8_t* mQueryBuffer = nullptr;
    // For each template and registered type index, the template whose mask differs from its own by
    // that type alone, or none while no move between them has looked it up. Kept symmetric, so
    // that releasing a template clears every entry naming it; a move that adds or removes one type
    // finds its destination here instead of comparing the masks of every template.
    TemplateNeighbour mTemplateNeighbours[kMaxTemplates * ComponentManager::kTypeCount] = {};
    // The entry the last one-type move used, under its template << 8 | type index (0: none, as
    // template 0 never moves).
    uint32_t mLastMoveKey = 0;
    // That entry's fields, unpacked.
    struct LastMove
    {
        int32_t mShared = 0;
        int32_t mApart = 0;
        bool mAdding = false;
        bool mWords = false;
        uint16_t mTemplate = 0;
    } mLastMove;
};

inline bool EntityManager::IsAliveInternal(Entity e) const
{
    VEL_ASSERT(e.mIndex < kMaxEntities);
    // Index 0 is never handed out, so no id with it is alive (the Null entity among them).
    if (e.mIndex == 0 || e.mIndex >= kMaxEntities)
        return false;
    return mGeneration[e.mIndex] == e.mGeneration;
}

// IsAlive for callers outside the runtime.
bool IsEntityIdAlive(Entity e);

// The entity's value of a byte-aligned component (Immunities), or one shared empty value when it
// has none. The reference into the chunk stays valid until the entity moves.
template <typename Tag>
const typename ComponentTraits<Tag>::Value& GetComponentOrEmpty(Entity e)
{
    using Value = typename ComponentTraits<Tag>::Value;
    static_assert(alignof(Value) == 1, "only a byte-aligned value may be referenced inside a chunk");
    static const Value sEmpty{};
    EntityManager* manager = EntityManager::ForEntity(e);
    if (manager == nullptr)
        return sEmpty;
    const void* value = manager->GetComponent(e, ComponentManager::Get<Tag>(), const_cast<Value*>(&sEmpty));
    return *static_cast<const Value*>(value);
}

}  // namespace vel
