#pragma once
// Moving an entity's row between the chunks of two templates one type apart (one has a type the
// other lacks) when every array of both holds 4-byte values: the usual structural change (a timer,
// a speed or a gravity added or removed). Inline, so that the entity manager makes such a move
// without a call. Every registered type of that size is constructed as zero bytes and moved as
// bytes (checked below), so the arrays need nothing but word copies; the arrays pair up by their
// place in the lists, apart from the one array of the lacking type. With every value as wide as an
// entity id, where each array lies follows from the number of types alone, so the move computes its
// addresses instead of reading them from the chunks.
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentMask.h"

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

// Where InitChunk puts the rows of a chunk whose types all hold words: with every value the size of
// an entity id, the capacity and every offset follow from the number of types alone. The entity
// ids come right after the descriptors, then the arrays, each as long as the ids.
struct ChunkWordLayout
{
    int32_t mCapacity = 0;
    int32_t mEntities = 0;    // offset of the entity ids in mBuffer
    int32_t mArrayBytes = 0;  // bytes of the ids and of each array
};

static_assert(sizeof(Entity) == kChunkWordSize);

inline constexpr ChunkWordLayout MakeChunkWordLayout(int32_t types)
{
    const int32_t capacity = (Chunk::kChunkSize - Chunk::kDescriptorSize * types) /
                             (static_cast<int32_t>(kChunkWordSize) * (types + 1));
    return ChunkWordLayout{capacity, Chunk::kDescriptorSize * types, capacity * static_cast<int32_t>(kChunkWordSize)};
}

// Indexed by the number of types; a word move reads it instead of its chunks' descriptors and
// headers, so that the addresses of its values wait for nothing but the entity's location.
struct ChunkWordLayouts
{
    ChunkWordLayout mByTypes[ComponentMask::kMaxTypes + 1];

    constexpr ChunkWordLayouts() : mByTypes()
    {
        for (int32_t types = 1; types <= static_cast<int32_t>(ComponentMask::kMaxTypes); ++types)
            mByTypes[types] = MakeChunkWordLayout(types);
    }
};
inline constexpr ChunkWordLayouts kChunkWordLayouts;

// How the arrays of a one-type-apart move pair up: `shared` arrays in both chunks, and the array of
// the lacking type at place `apart` of the longer list, the destination's when `adding`.
struct ChunkWordMove
{
    int32_t mShared = 0;
    int32_t mApart = 0;
    bool mAdding = false;
};

// What a word move did: the entity's row in the destination, and the entity that now holds its old
// row in the source (the source's former last; the moved entity itself when it was the last).
struct ChunkWordMoved
{
    int32_t mRow = 0;
    Entity mFiller;
};

// Moves the entity of the source row (within the source) to the end of the destination, as
// MoveEntityRow does, for chunks of word-only templates paired as `move` says. The caller has made
// sure there is room and that the source row is in use.
inline ChunkWordMoved MoveWordRow(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex,
                                  ChunkWordMove move)
{
    const int32_t row = destination.mCount;
    const int32_t last = source.mCount - 1;
    const int32_t larger = move.mShared + 1;
    const ChunkWordLayout into = kChunkWordLayouts.mByTypes[move.mAdding ? larger : move.mShared];
    const ChunkWordLayout outOf = kChunkWordLayouts.mByTypes[move.mAdding ? move.mShared : larger];
    const size_t intoStride = static_cast<size_t>(into.mArrayBytes);
    const size_t outOfStride = static_cast<size_t>(outOf.mArrayBytes);
    const size_t takenOffset = static_cast<size_t>(sourceIndex) * kChunkWordSize;
    const size_t lastOffset = static_cast<size_t>(last) * kChunkWordSize;
    const size_t rowOffset = static_cast<size_t>(row) * kChunkWordSize;
    const int32_t grownSize = static_cast<int32_t>(rowOffset + kChunkWordSize);
    const int32_t shrunkSize = static_cast<int32_t>(lastOffset);
    // The ids first, then each array one stride further on; the last row is read before the taken
    // one is written, as it may be the taken one.
    uint8_t* intoData = destination.mBuffer + into.mEntities;
    uint8_t* outData = source.mBuffer + outOf.mEntities;
    const uint32_t filler = LoadChunkWord(outData + lastOffset, 0);
    StoreChunkWord(intoData + rowOffset, 0, e.ToWord());
    StoreChunkWord(outData + takenOffset, 0, filler);
    ComponentInfo* to = ChunkDescriptors(destination);
    ComponentInfo* from = ChunkDescriptors(source);
    // Every place of the longer list is handled alike, so that the loop has no branch but its own:
    // the lacking type's place reads a zero in place of a source value when adding and writes the
    // source's value nowhere when removing.
    const uint32_t zero = 0;
    uint32_t sink = 0;
    int32_t sizeSink = 0;
    for (int32_t i = 0; i <= move.mShared; ++i)
    {
        const bool apart = i == move.mApart;
        const bool hasInto = !apart || move.mAdding;
        const bool hasOutOf = !apart || !move.mAdding;
        intoData += hasInto ? intoStride : 0;
        outData += hasOutOf ? outOfStride : 0;
        const uint8_t* const movedFrom = hasOutOf ? outData + takenOffset : reinterpret_cast<const uint8_t*>(&zero);
        uint8_t* const movedTo = hasInto ? intoData + rowOffset : reinterpret_cast<uint8_t*>(&sink);
        const uint32_t moved = LoadChunkWord(movedFrom, 0);
        const uint32_t kept = LoadChunkWord(outData + lastOffset, 0);
        StoreChunkWord(movedTo, 0, moved);
        if (hasOutOf)
            StoreChunkWord(outData + takenOffset, 0, kept);
        // A list one shorter has no descriptor at the lacking type's place (past its end when that
        // place is the last): that size goes to a local instead.
        *(hasInto ? &to->mCurrentSize : &sizeSink) = grownSize;
        *(hasOutOf ? &from->mCurrentSize : &sizeSink) = shrunkSize;
        to += hasInto ? 1 : 0;
        from += hasOutOf ? 1 : 0;
    }
    source.mCount = last;
    destination.mCount = row + 1;
    return ChunkWordMoved{row, Entity::FromWord(filler)};
}

}  // namespace vel
