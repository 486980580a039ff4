#pragma once
// Moving an entity's row between the chunks of two templates one type apart (one has a type the
// other lacks) when every array of both holds 4-byte values: the usual structural change (a timer,
// a speed or a gravity added or removed). Inline, so that the entity manager makes such a move
// without a call. Every registered type of that size is constructed as zero bytes and moved as
// bytes (checked below), so the arrays need nothing but word copies; the arrays pair up by their
// place in the lists, apart from the one array of the lacking type.
#include "Code/ECS/Chunk.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace vel
{

inline constexpr size_t kChunkWordSize = 4;

// The registered types whose values are 4 bytes, bit i for index i.
#define VEL_CHUNK_WORD_TYPE_BIT(Index, Name, Size, Value) | ((Size) == 4 ? uint64_t{1} << (Index) : uint64_t{0})
inline constexpr uint64_t kChunkWordTypeBits = uint64_t{0} VEL_COMPONENT_TYPES(VEL_CHUNK_WORD_TYPE_BIT);
#undef VEL_CHUNK_WORD_TYPE_BIT

static_assert(ComponentTraits<FlasherComponent>::kSize != kChunkWordSize &&
              ComponentTraits<Immunities>::kSize != kChunkWordSize &&
              ComponentTraits<ShakeOffset>::kSize != kChunkWordSize);

inline uint32_t LoadChunkWord(const uint8_t* array, size_t row)
{
    uint32_t word;
    std::memcpy(&word, array + row * kChunkWordSize, kChunkWordSize);
    return word;
}

inline void StoreChunkWord(uint8_t* array, size_t row, uint32_t word)
{
    std::memcpy(array + row * kChunkWordSize, &word, kChunkWordSize);
}

// The chunk's descriptors, found where InitChunk lays them out rather than through mComponents, so
// that reading them does not wait for the header's pointer.
inline ComponentInfo* ChunkDescriptors(Chunk& chunk)
{
    return std::launder(reinterpret_cast<ComponentInfo*>(chunk.mBuffer));
}

// How the arrays of a one-type-apart move pair up: `shared` arrays in both chunks, and the array of
// the lacking type at place `apart` of the longer list, the destination's when `adding`.
struct ChunkWordMove
{
    int32_t mShared = 0;
    int32_t mApart = 0;
    bool mAdding = false;
};

// Moves the entity of the source row (within the source) to the end of the destination, as
// MoveEntityRow does, for chunks of word-only templates paired as `move` says; returns the new row.
// The caller has made sure there is room.
inline int32_t MoveWordRow(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex, ChunkWordMove move)
{
    const int32_t row = destination.mCount;
    const int32_t last = source.mCount - 1;
    const size_t takenOffset = static_cast<size_t>(sourceIndex) * kChunkWordSize;
    const size_t lastOffset = static_cast<size_t>(last) * kChunkWordSize;
    const size_t rowOffset = static_cast<size_t>(row) * kChunkWordSize;
    const int32_t grownSize = static_cast<int32_t>(rowOffset + kChunkWordSize);
    const int32_t shrunkSize = static_cast<int32_t>(lastOffset);
    ComponentInfo* to = ChunkDescriptors(destination);
    ComponentInfo* from = ChunkDescriptors(source);
    // Each array's address is read before any value is written: a write through the chunk's bytes
    // could otherwise be taken to change the descriptors. Both copies of the source row are read
    // before either is written, as the last row may be the taken one.
    auto carry = [&](ComponentInfo& into, ComponentInfo& out) {
        uint8_t* const intoData = into.mData;
        uint8_t* const outData = out.mData;
        const uint32_t moved = LoadChunkWord(outData + takenOffset, 0);
        const uint32_t kept = LoadChunkWord(outData + lastOffset, 0);
        StoreChunkWord(intoData + rowOffset, 0, moved);
        StoreChunkWord(outData + takenOffset, 0, kept);
        into.mCurrentSize = grownSize;
        out.mCurrentSize = shrunkSize;
    };
    for (int32_t i = 0; i <= move.mShared; ++i)
    {
        if (i != move.mApart) [[likely]]
        {
            carry(*to++, *from++);
        }
        else if (move.mAdding)
        {
            StoreChunkWord(to->mData + rowOffset, 0, 0);
            to->mCurrentSize = grownSize;
            ++to;
        }
        else
        {
            uint8_t* const data = from->mData;
            StoreChunkWord(data + takenOffset, 0, LoadChunkWord(data + lastOffset, 0));
            from->mCurrentSize = shrunkSize;
            ++from;
        }
    }
    destination.pEntities[row] = e;
    source.pEntities[sourceIndex] = source.pEntities[last];
    source.mCount = last;
    destination.mCount = row + 1;
    return row;
}

}  // namespace vel
