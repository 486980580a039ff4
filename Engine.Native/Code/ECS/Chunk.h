#pragma once
// Chunk: a fixed 4096-byte block holding the entities of one template (one set of component
// types) as a structure of arrays: for up to mCapacity rows, the entity ids and one packed value
// array per type. Row r is entity r together with value r of every array. Only the entity manager
// adds and removes rows, under its write lock; systems walk the arrays of the chunks a query gave
// them. A chunk never allocates.
//
// Buffer layout for n types whose sizes add up to S bytes: mCapacity = (4096 - 24 n) / (4 + S);
// first the n descriptors (24 bytes each, ascending type index), then the entity ids, then the
// value arrays one after the other without gaps, each mCapacity x TypeSize bytes. Values are
// therefore unaligned; read and write them byte-wise (ComponentValues.h). The buffer itself starts
// on a kBufferAlignment boundary in every chunk, so an array sits at the same place relative to
// vector boundaries in every chunk of its template, and a walk that steps to such a boundary once
// runs aligned from there on.
#include "Code/ECS/Components/ComponentInfo.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Span.h"

#include <cstdint>

namespace vel
{

struct ComponentMask;

struct Chunk
{
    static constexpr int32_t kChunkSize = 4096;
    static constexpr int32_t kDescriptorSize = 24;
    static constexpr int32_t kBufferAlignment = 16;

    int32_t mCount = 0;
    // In use: the next chunk of the template's chain, -1 for the last. Free: the next free chunk,
    // 0 for the end of the free list.
    int32_t mNextChunkIndex = 0;
    int32_t mCapacity = 0;  // 0 while the chunk is free
    alignas(kBufferAlignment) uint8_t mBuffer[kChunkSize];
    Entity* pEntities = nullptr;
    Span<ComponentInfo> mComponents;  // always at the start of mBuffer

    // The array of the type, or null. Inline: system walks look their arrays up in every chunk.
    ComponentInfo* GetComponentInfo(ComponentType type)
    {
        for (ComponentInfo& info : mComponents)
        {
            if (info.mComponentType == type)
                return &info;
        }
        return nullptr;
    }
    const ComponentInfo* GetComponentInfo(ComponentType type) const
    {
        return const_cast<Chunk*>(this)->GetComponentInfo(type);
    }
    // Appends the entity with a constructed value in every array and returns its row. The caller
    // has made sure there is room.
    int32_t AddEntity(Entity e);
    // Destroys the row's values and moves the last row into it; nothing on an empty chunk.
    void RemoveEntity(int32_t index);
};

// Lays the chunk out for the template's types: no rows, no next chunk.
void InitChunk(Chunk& chunk, ComponentMask mask);
// Copies the row's values of every type the two chunks share from the source row over the
// destination row (carrying them over as on a template move); types only the destination has keep
// their constructed values.
void CopyCommonComponents(Chunk& destination, int32_t destinationIndex, const Chunk& source, int32_t sourceIndex);
// Appends the entity to the destination as AddEntity then CopyCommonComponents from the source row
// would, in one walk that constructs only the values the source does not have; returns the row.
// The caller has made sure there is room.
int32_t AddMovedEntity(Chunk& destination, Entity e, const Chunk& source, int32_t sourceIndex);
// Moves the entity of the source row to the end of the destination as AddMovedEntity then
// source.RemoveEntity(sourceIndex) would, walking both chunks' arrays once; returns the new row. The
// caller has made sure there is room.
int32_t MoveEntityRow(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex);

}  // namespace vel
