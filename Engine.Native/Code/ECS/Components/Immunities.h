#pragma once
// Immunities: the timed immunities of a target, a growable list of (key, remaining seconds)
// entries. The list is plain data of 24 bytes (storage pointer, size, capacity) with byte
// alignment, so a chunk may hold it at any address and move it as raw bytes: the storage moves
// with it. It has no constructor or destructor of its own: the zero bytes are the empty list,
// Assign copies entries into the list's own storage, and Free releases the storage (the component
// operations call them). Storage comes from tagged memory; a failed growth reports and leaves the
// list unchanged.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

struct ImmunityEntry
{
    HashGuid mKey;           // the projectile data's immunity key, or the projectile's name
    float mRemaining = 0.0f;  // seconds
};

struct __attribute__((packed)) ImmunityList
{
    ImmunityEntry* mData;
    uint64_t mSize;
    uint64_t mCapacity;

    uint64_t Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    ImmunityEntry* begin() const { return mData; }
    ImmunityEntry* end() const { return mData + mSize; }
    ImmunityEntry& operator[](uint64_t i) const { return mData[i]; }

    // The entry with the key, or null.
    ImmunityEntry* Find(HashGuid key) const;
    void PushBack(ImmunityEntry entry);
    // Removes entry i, keeping the order of the rest.
    void Erase(uint64_t i);
    // Makes the list a copy of `source` in storage of its own.
    void Assign(const ImmunityList& source);
    // Releases the storage and leaves the empty list.
    void Free();
};

struct __attribute__((packed)) Immunities
{
    ImmunityList mValue;
};

static_assert(sizeof(Immunities) == 24 && alignof(Immunities) == 1);

}  // namespace vel
