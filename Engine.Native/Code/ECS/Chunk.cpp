#include "Code/ECS/Chunk.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/ChunkWordMove.h"
#include "Code/ECS/ComponentMask.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace vel
{

int32_t Chunk::AddEntity(Entity e)
{
    VEL_ASSERT(e != Entity::Null());
    const int32_t index = mCount;
    pEntities[index] = e;
    for (ComponentInfo& info : mComponents)
        info.Allocate(1);
    ++mCount;
    return index;
}

void Chunk::RemoveEntity(int32_t index)
{
    if (mCount == 0)
        return;
    VEL_ASSERT(index >= 0 && index < mCount);
    VEL_ASSERT(pEntities[mCount - 1] != Entity::Null());
    if (index < 0 || index >= mCount)
        return;
    pEntities[index] = pEntities[mCount - 1];
    --mCount;
    for (ComponentInfo& info : mComponents)
        info.TakeRow(index, mCount);
}

void InitChunk(Chunk& chunk, ComponentMask mask)
{
    ComponentType types[ComponentMask::kMaxTypes];
    const int32_t count = GetComponentTypes(mask, types);
    int32_t rowSize = static_cast<int32_t>(sizeof(Entity));
    for (int32_t i = 0; i < count; ++i)
        rowSize += static_cast<int32_t>(types[i].GetTypeSize());

    chunk.mNextChunkIndex = -1;
    chunk.mCount = 0;
    chunk.mCapacity = static_cast<int32_t>(static_cast<uint32_t>(Chunk::kChunkSize - Chunk::kDescriptorSize * count) /
                                           static_cast<uint32_t>(rowSize));

    // The descriptors come first, where the buffer's own alignment serves their pointers.
    auto* descriptors = reinterpret_cast<ComponentInfo*>(chunk.mBuffer);
    uint8_t* buffer = chunk.mBuffer + Chunk::kDescriptorSize * count;
    chunk.pEntities = reinterpret_cast<Entity*>(buffer);
    buffer += sizeof(Entity) * static_cast<size_t>(chunk.mCapacity);
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t total = static_cast<int32_t>(types[i].GetTypeSize()) * chunk.mCapacity;
        ComponentInfo* info = new (&descriptors[i]) ComponentInfo;
        info->mComponentType = types[i];
        info->mCurrentSize = 0;
        info->mTotalSize = total;
        info->mData = buffer;
        buffer += total;
    }
    chunk.mComponents = Span<ComponentInfo>(descriptors, static_cast<uint64_t>(count));
    VEL_ASSERT_MSG(buffer - chunk.mBuffer <= Chunk::kChunkSize, "Chunk capacity overflow: %d > %d",
                   static_cast<int32_t>(buffer - chunk.mBuffer), Chunk::kChunkSize);
}

void CopyCommonComponents(Chunk& destination, int32_t destinationIndex, const Chunk& source, int32_t sourceIndex)
{
    // Both descriptor lists ascend by type index (InitChunk): one walk along both finds the pairs.
    const ComponentInfo* original = source.mComponents.begin();
    const ComponentInfo* originalEnd = source.mComponents.end();
    for (ComponentInfo& info : destination.mComponents)
    {
        const uint32_t type = info.mComponentType.GetTypeIndex();
        while (original != originalEnd && original->mComponentType.GetTypeIndex() < type)
            ++original;
        if (original == originalEnd)
            return;
        if (original->mComponentType == info.mComponentType)
            info.CopyFrom(destinationIndex, *original, sourceIndex);
    }
}

int32_t AddMovedEntity(Chunk& destination, Entity e, const Chunk& source, int32_t sourceIndex)
{
    VEL_ASSERT(e != Entity::Null());
    const int32_t row = destination.mCount;
    destination.pEntities[row] = e;
    const ComponentInfo* original = source.mComponents.begin();
    const ComponentInfo* originalEnd = source.mComponents.end();
    for (ComponentInfo& info : destination.mComponents)
    {
        const uint32_t type = info.mComponentType.GetTypeIndex();
        while (original != originalEnd && original->mComponentType.GetTypeIndex() < type)
            ++original;
        if (original != originalEnd && original->mComponentType == info.mComponentType)
            info.AppendCarried(row, *original, sourceIndex);
        else
            info.Allocate(1);
    }
    ++destination.mCount;
    return row;
}

namespace
{
constexpr uint32_t kTypeIndexBits = ComponentManager::MakeType(0x7FF, 0).mValue;
static_assert(ComponentType{kTypeIndexBits}.GetTypeIndex() == 0x7FF && ComponentType{kTypeIndexBits}.GetTypeSize() == 0);
constexpr uint32_t kPastTypeIndexBits = kTypeIndexBits + 1;

// Most arrays hold 4-byte values (ChunkWordMove.h): a move handles those arrays inline and leaves
// the others to the descriptors' own operations, out of line, so that the common walk stays short.
bool HoldsWords(const ComponentInfo& info)
{
    return info.mComponentType.GetTypeSize() == kChunkWordSize;
}

[[gnu::noinline]] void AppendTakenOutOfLine(ComponentInfo& to, int32_t row, ComponentInfo& from, int32_t taken,
                                            int32_t last)
{
    to.AppendTaken(row, from, taken, last);
}

[[gnu::noinline]] void AllocateOutOfLine(ComponentInfo& to)
{
    to.Allocate(1);
}

[[gnu::noinline]] void TakeRowOutOfLine(ComponentInfo& from, int32_t taken, int32_t last)
{
    from.TakeRow(taken, last);
}

// AppendTaken of a row of words: the taken value goes to the destination row, the last fills its
// place (both read before either is written, as the last may be the taken one).
void AppendTakenWord(ComponentInfo& to, int32_t row, ComponentInfo& from, int32_t taken, int32_t last)
{
    if (!HoldsWords(to)) [[unlikely]]
        return AppendTakenOutOfLine(to, row, from, taken, last);
    const uint32_t moved = LoadChunkWord(from.mData, static_cast<size_t>(taken));
    const uint32_t filler = LoadChunkWord(from.mData, static_cast<size_t>(last));
    StoreChunkWord(to.mData, static_cast<size_t>(row), moved);
    StoreChunkWord(from.mData, static_cast<size_t>(taken), filler);
    to.mCurrentSize = (row + 1) * static_cast<int32_t>(kChunkWordSize);
    from.mCurrentSize = last * static_cast<int32_t>(kChunkWordSize);
}

// Allocate(1) of a word: zero bytes appended, the capacity checked as Allocate checks it.
void AllocateWord(ComponentInfo& to)
{
    const int32_t end = to.mCurrentSize + static_cast<int32_t>(kChunkWordSize);
    if (!HoldsWords(to) || end > to.mTotalSize) [[unlikely]]
        return AllocateOutOfLine(to);
    StoreChunkWord(to.mData + to.mCurrentSize, 0, 0);
    to.mCurrentSize = end;
}

void TakeRowWord(ComponentInfo& from, int32_t taken, int32_t last)
{
    if (!HoldsWords(from)) [[unlikely]]
        return TakeRowOutOfLine(from, taken, last);
    StoreChunkWord(from.mData, static_cast<size_t>(taken), LoadChunkWord(from.mData, static_cast<size_t>(last)));
    from.mCurrentSize = last * static_cast<int32_t>(kChunkWordSize);
}
}  // namespace

int32_t MoveEntityRow(Chunk& destination, Entity e, Chunk& source, int32_t sourceIndex)
{
    VEL_ASSERT(e != Entity::Null());
    const int32_t row = destination.mCount;
    // A row outside the source is not taken: the entity arrives as AddMovedEntity would have it,
    // with the reports of its checks.
    if (sourceIndex < 0 || sourceIndex >= source.mCount) [[unlikely]]
        return AddMovedEntity(destination, e, source, sourceIndex);
    const int32_t last = source.mCount - 1;
    destination.pEntities[row] = e;
    // Both descriptor lists ascend by type index (InitChunk): one walk along both pairs them, the
    // end of either list ranking above every type. The index bits compared in place order the types
    // as their indices do.
    ComponentInfo* to = ChunkDescriptors(destination);
    ComponentInfo* const toEnd = to + destination.mComponents.Size();
    ComponentInfo* from = ChunkDescriptors(source);
    ComponentInfo* const fromEnd = from + source.mComponents.Size();
    while (to != toEnd || from != fromEnd)
    {
        const uint32_t toType = to != toEnd ? to->mComponentType.mValue & kTypeIndexBits : kPastTypeIndexBits;
        const uint32_t fromType = from != fromEnd ? from->mComponentType.mValue & kTypeIndexBits : kPastTypeIndexBits;
        if (toType == fromType)
            AppendTakenWord(*to++, row, *from++, sourceIndex, last);
        else if (toType < fromType)
            AllocateWord(*to++);
        else
            TakeRowWord(*from++, sourceIndex, last);
    }
    source.pEntities[sourceIndex] = source.pEntities[last];
    source.mCount = last;
    destination.mCount = row + 1;
    return row;
}

}  // namespace vel
