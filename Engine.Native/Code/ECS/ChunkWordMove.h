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

    int32_t SourceTypes() const { return mShared + (mAdding ? 0 : 1); }
    int32_t DestinationTypes() const { return mShared + (mAdding ? 1 : 0); }
};

// The words of a chunk of `typeCount` types that all hold words, as InitChunk lays them out: after
// the descriptors come the entity ids and then the value arrays, each mCapacity words long, so
// column 0 is the entity ids and column k + 1 the k-th array, at k + 1 times the capacity.
inline uint8_t* ChunkWordColumns(Chunk& chunk, int32_t typeCount)
{
    return chunk.mBuffer + static_cast<size_t>(Chunk::kDescriptorSize) * static_cast<size_t>(typeCount);
}

// The body of MoveWordRow for `kShared` arrays both chunks have (-1: as many as `move` says), so
// that the usual small counts run unrolled.
template <int32_t kShared>
[[gnu::always_inline]] inline void MoveWordColumns(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex,
                                                   int32_t row, int32_t last, ChunkWordMove move)
{
    const int32_t shared = kShared >= 0 ? kShared : move.mShared;
    const int32_t sourceTypes = kShared >= 0 ? kShared + (move.mAdding ? 0 : 1) : move.SourceTypes();
    const int32_t destinationTypes = kShared >= 0 ? kShared + (move.mAdding ? 1 : 0) : move.DestinationTypes();
    const size_t sourceStride = static_cast<size_t>(source.mCapacity) * kChunkWordSize;
    const size_t destinationStride = static_cast<size_t>(destination.mCapacity) * kChunkWordSize;
    const size_t takenOffset = static_cast<size_t>(sourceIndex) * kChunkWordSize;
    const size_t lastOffset = static_cast<size_t>(last) * kChunkWordSize;
    const size_t rowOffset = static_cast<size_t>(row) * kChunkWordSize;
    uint8_t* from = ChunkWordColumns(source, sourceTypes);
    uint8_t* to = ChunkWordColumns(destination, destinationTypes);
    ComponentInfo* fromInfo = ChunkDescriptors(source);
    ComponentInfo* toInfo = ChunkDescriptors(destination);
    const int32_t grownSize = static_cast<int32_t>(rowOffset + kChunkWordSize);
    const int32_t shrunkSize = static_cast<int32_t>(lastOffset);

    // The entity ids, then each array with its size. Both copies of the source row are read before
    // either is written, as the last row may be the taken one.
    const uint32_t kept = LoadChunkWord(from + lastOffset, 0);
    StoreChunkWord(to + rowOffset, 0, e.ToWord());
    StoreChunkWord(from + takenOffset, 0, kept);
#pragma GCC unroll 4
    for (int32_t i = 0; i <= shared; ++i)
    {
        const bool lacking = i == move.mApart;
        if (!lacking || !move.mAdding)
        {
            from += sourceStride;
            const uint32_t filling = LoadChunkWord(from + lastOffset, 0);
            if (!lacking)
            {
                const uint32_t moved = LoadChunkWord(from + takenOffset, 0);
                to += destinationStride;
                StoreChunkWord(to + rowOffset, 0, moved);
                (toInfo++)->mCurrentSize = grownSize;
            }
            StoreChunkWord(from + takenOffset, 0, filling);
            (fromInfo++)->mCurrentSize = shrunkSize;
        }
        else
        {
            to += destinationStride;
            StoreChunkWord(to + rowOffset, 0, 0);
            (toInfo++)->mCurrentSize = grownSize;
        }
    }
    source.mCount = last;
    destination.mCount = row + 1;
}

// Moves the entity of the source row (within the source) to the end of the destination, as
// MoveEntityRow does, for chunks of word-only templates paired as `move` says; returns the new row.
// The caller has made sure there is room. The arrays are found from the layout rather than from
// their descriptors, whose sizes alone are written.
[[gnu::always_inline]] inline int32_t MoveWordRow(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex,
                                                  ChunkWordMove move)
{
    const int32_t row = destination.mCount;
    const int32_t last = source.mCount - 1;
    switch (move.mShared)
    {
    case 1: MoveWordColumns<1>(destination, e, source, sourceIndex, row, last, move); break;
    case 2: MoveWordColumns<2>(destination, e, source, sourceIndex, row, last, move); break;
    case 3: MoveWordColumns<3>(destination, e, source, sourceIndex, row, last, move); break;
    default: MoveWordColumns<-1>(destination, e, source, sourceIndex, row, last, move); break;
    }
    return row;
}

}  // namespace vel
