/*
 * Manages the entry array behind an immunity list: linear search, growth by doubling, removal that
 * keeps the order, and deep copy. Growth goes through Reserve, which changes the list only once it
 * has the new block, so the old entries survive a failure.
 */
#include "Code/ECS/Components/Immunities.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{
namespace
{

constexpr uint64_t kFirstCapacity = 4;

// Grows the storage to hold at least `capacity` entries; false (logged) when memory runs out.
bool Reserve(ImmunityList& list, uint64_t capacity)
{
    if (capacity <= list.mCapacity)
        return true;
    void* grown = VEL_REALLOC(list.mData, capacity * sizeof(ImmunityEntry));
    if (grown == nullptr)
    {
        VEL_LOG(kLogError, "Immunities: out of memory for %llu entries", static_cast<unsigned long long>(capacity));
        return false;
    }
    list.mData = static_cast<ImmunityEntry*>(grown);
    list.mCapacity = capacity;
    return true;
}

}  // namespace

ImmunityEntry* ImmunityList::Find(HashGuid key) const
{
    for (ImmunityEntry& entry : *this)
    {
        if (entry.mKey == key)
            return &entry;
    }
    return nullptr;
}

void ImmunityList::PushBack(ImmunityEntry entry)
{
    // Capacity runs 4, 8, 16 and so on; if growth fails, the new entry is dropped.
    if (mSize == mCapacity && !Reserve(*this, mCapacity != 0 ? mCapacity * 2 : kFirstCapacity))
        return;
    // The entry was passed by value, so it stays intact even if it came from this list and the
    // growth moved the storage.
    mData[mSize] = entry;
    mSize = mSize + 1;
}

void ImmunityList::Erase(uint64_t i)
{
    if (i >= mSize)
        return;
    // Erasing entry 1 of 5 moves 3 entries down one place; erasing the last moves none.
    std::memmove(mData + i, mData + i + 1, (mSize - i - 1) * sizeof(ImmunityEntry));
    mSize = mSize - 1;
}

void ImmunityList::Assign(const ImmunityList& source)
{
    if (&source == this)
        return;
    if (!Reserve(*this, source.mSize))
        return;
    // An empty source may have null storage, which memcpy must not be given even for zero bytes.
    if (source.mSize != 0)
        std::memcpy(mData, source.mData, source.mSize * sizeof(ImmunityEntry));
    mSize = source.mSize;
}

void ImmunityList::Free()
{
    VEL_FREE(mData);
    mData = nullptr;
    mSize = 0;
    mCapacity = 0;
}

}  // namespace vel
